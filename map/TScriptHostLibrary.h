// Where the map component gets its real script host. The Qt WebEngine host lives in a
// shared library of its own beside the executable, so that the program starts and shows
// its window without loading the browser engine; the library is loaded the first time a
// map component needs its page. A program that links the library directly (tests,
// benchmarks) has the host's maker registered before main and never loads a file.
#pragma once

#include <QString>

class TGoMaps;
class TScriptHost;

class TScriptHostLibrary
{
public:
    using Factory = TScriptHost *(*)(TGoMaps *component);

    // Registers the maker of the real host; the host library does it as it is loaded.
    static void Register(Factory factory);
    static bool IsRegistered();

    // A new real host for `component`, loading the host library beside the executable
    // first when no maker is registered. Throws std::runtime_error, in the user's words
    // and naming the file, when the library cannot be loaded.
    static TScriptHost *Create(TGoMaps *component);

    // Loads the host library at `path` (all its symbols resolved at once, never unloaded).
    // Throws std::runtime_error as Create does.
    static void Load(const QString &path);

    // The library's file name and its place beside the executable.
    static QString FileName();
    static QString DefaultPath();

    // Takes out remote-debugging switches from the engine's environment in release
    // builds; called before the engine starts.
    static void SecureEngineEnvironment();

    // Turns on the engine's accessibility when the desktop's is active, so that the map
    // page can be read and used by screen readers; called before the engine starts.
    static void ReadableByScreenReaders();

    // Lets the process keep freed blocks of up to 32 MiB for reuse instead of handing
    // them back to the system at once. The page calls that carry thousands of statements
    // are megabytes long and copied several times on their way to the engine; with the C
    // library's defaults each copy gets fresh pages, which costs more than the copying.
    // Called before the first host is made.
    static void ReuseLargeBlocks();
};

// Errors of the map's XML document model: a value that is not a number, and a file or
// stream that cannot be read or written. Both carry a message naming what failed.
#pragma once

#include <stdexcept>
#include <string>

class TGMXmlError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A stored value that does not convert to the number asked for.
class TGMXmlConvertError : public TGMXmlError
{
public:
    using TGMXmlError::TGMXmlError;
};

// A file or stream that could not be opened, read or written.
class TGMXmlFileError : public TGMXmlError
{
public:
    using TGMXmlError::TGMXmlError;
};

// The vertex list of a polygon or polyline. Changes are mirrored into the owner's page
// object with vertex statements and a change report, unless a batch that matters is
// open: the owner's collection batch first, then the list's own.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TPoly;
class TVertexs;

class TVertex
{
public:
    explicit TVertex(TVertexs *list)
        : fList(list)
    {}

    double Latitude() const { return fLatitude; }
    double Longitude() const { return fLongitude; }
    bool DeleteMe() const { return fDeleteMe; }
    int Index() const;
    // Out of range stored as 0; on a shown owner the page vertex is replaced.
    void SetLatitude(double value);
    void SetLongitude(double value);
    void Assign(const TVertex &source);

private:
    friend class TVertexs;
    void Moved();

    TVertexs *fList;
    double fLatitude = 0;
    double fLongitude = 0;
    bool fDeleteMe = false;
};

class TVertexs
{
public:
    explicit TVertexs(TPoly *owner)
        : fOwner(owner)
    {}
    TVertexs(const TVertexs &) = delete;
    TVertexs &operator=(const TVertexs &) = delete;

    int Count() const { return int(fItems.size()); }
    // Throws std::out_of_range "List index out of bounds (N)".
    TVertex *Items(int index) const;
    int IndexOf(const TVertex *vertex) const;
    // Appends the coordinates as given; moved to `index` when 0 <= index < Count.
    TVertex *Add(double latitude, double longitude, int index = -1);
    // A new vertex at `index`, no statements.
    TVertex *Insert(int index);
    void Delete(int index);
    void Clear() { fItems.clear(); }
    void BeginUpdate() { fUpdate = true; }
    void EndUpdate();
    bool InUpdate() const { return fUpdate; }
    bool UpdateItems() const { return fUpdateItems; }
    // Copies the vertices by value (no statements).
    void Assign(const TVertexs &source);
    TPoly *Owner() const { return fOwner; }

private:
    friend class TVertex;
    friend class TPolys;
    // The open batch that takes a change (returns false when none is open or the map
    // is not ready).
    bool MarkOpenBatch();
    bool MapReady() const;
    void Exec(const QString &script) const;
    void RemoveMarked();

    TPoly *fOwner;
    std::vector<std::unique_ptr<TVertex>> fItems;
    bool fUpdate = false;
    bool fUpdateItems = false;
};

// An ordered list of XML nodes that owns them, with the "current node" under which the next
// opened tag goes. The document's top-level list starts with no current node; a node's child
// list starts with the node itself as current.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TGMXmlNode;

class TGMXmlNodeList
{
public:
    explicit TGMXmlNodeList(TGMXmlNode *parent = nullptr);
    ~TGMXmlNodeList();
    TGMXmlNodeList(const TGMXmlNodeList &) = delete;
    TGMXmlNodeList &operator=(const TGMXmlNodeList &) = delete;

    // Creates a node under the current node (or in this list when there is none), sets its
    // name from a tag text and makes it the current node.
    TGMXmlNode *AddOpenTag(const QString &name);
    // Moves the current node up to its parent; does nothing without a current node.
    void AddCloseTag();
    // An open tag closed at once; returns the new node.
    TGMXmlNode *AddLeaf(const QString &name);
    // Releases every node and clears the current node.
    void Clear();

    int Count() const { return int(fList.size()); }
    // The first node, or none when the list is empty.
    TGMXmlNode *Root() const;
    TGMXmlNode *Items(int index) const;
    // The first node whose name equals the given one exactly, or none.
    TGMXmlNode *NodeByName(const QString &name) const;

    TGMXmlNode *CurrentNode() const { return fCurrentNode; }
    void SetCurrentNode(TGMXmlNode *node) { fCurrentNode = node; }

private:
    friend class TGMXmlNode;
    void append(std::unique_ptr<TGMXmlNode> node);

    TGMXmlNode *fCurrentNode;
    std::vector<std::unique_ptr<TGMXmlNode>> fList;
};

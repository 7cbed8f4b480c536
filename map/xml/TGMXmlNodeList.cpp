// The owning node list with its current node. Deep trees are released without recursion so
// that a document nested a million levels deep cannot exhaust the stack.
#include "map/xml/TGMXmlNodeList.h"

#include "map/xml/TGMXmlNode.h"

TGMXmlNodeList::TGMXmlNodeList(TGMXmlNode *parent)
    : fCurrentNode(parent)
{}

TGMXmlNodeList::~TGMXmlNodeList()
{
    // Each node's children are moved into the pending vector before the node itself is destroyed,
    // so destroying a node never recurses into its subtree.
    std::vector<std::unique_ptr<TGMXmlNode>> pending = std::move(fList);
    while (!pending.empty()) {
        std::unique_ptr<TGMXmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->fChildren.fList)
            pending.push_back(std::move(child));
        node->fChildren.fList.clear();
    }
}

TGMXmlNode *TGMXmlNodeList::AddOpenTag(const QString &name)
{
    // The new node's parent is the current node. With no current node it becomes top-level in this
    // list; otherwise it is appended to the current node's children. It then becomes current, so
    // the tags that follow nest inside it.
    auto node = std::make_unique<TGMXmlNode>(fCurrentNode);
    node->SetName(name);
    TGMXmlNode *added = node.get();
    if (fCurrentNode)
        fCurrentNode->fChildren.append(std::move(node));
    else
        append(std::move(node));
    fCurrentNode = added;
    return added;
}

void TGMXmlNodeList::AddCloseTag()
{
    // At a top-level node the current node becomes null, and any further close tags are ignored.
    if (fCurrentNode)
        fCurrentNode = fCurrentNode->Parent();
}

TGMXmlNode *TGMXmlNodeList::AddLeaf(const QString &name)
{
    TGMXmlNode *node = AddOpenTag(name);
    AddCloseTag();
    return node;
}

void TGMXmlNodeList::Clear()
{
    // The nodes move into a local list whose destructor releases them without recursion.
    TGMXmlNodeList released;
    released.fList = std::move(fList);
    fList.clear();
    fCurrentNode = nullptr;
}

TGMXmlNode *TGMXmlNodeList::Root() const
{
    return fList.empty() ? nullptr : fList.front().get();
}

TGMXmlNode *TGMXmlNodeList::Items(int index) const
{
    // at() throws std::out_of_range for an index outside the list.
    return fList.at(size_t(index)).get();
}

TGMXmlNode *TGMXmlNodeList::NodeByName(const QString &name) const
{
    for (const auto &node : fList) {
        if (node->Name() == name)
            return node.get();
    }
    return nullptr;
}

void TGMXmlNodeList::append(std::unique_ptr<TGMXmlNode> node)
{
    fList.push_back(std::move(node));
}

// libFuzzer target for the XML document's reader: any bytes, as a file would hold them, are
// loaded, written back in both forms and read through every typed accessor. Built only with
// clang and -DKOLVETRA_FUZZ=ON; run with a corpus of tests/fixtures/xml.
#include "map/xml/TGMXml.h"
#include "map/xml/TGMXmlError.h"
#include "map/xml/TGMXmlNode.h"

#include <QBuffer>
#include <vector>

namespace {

void touchValues(TGMXmlNodeList &list)
{
    // Iterative, like the model itself, so deep inputs test the model and not this walk.
    std::vector<TGMXmlNodeList *> pending{&list};
    while (!pending.empty()) {
        TGMXmlNodeList *current = pending.back();
        pending.pop_back();
        for (int i = 0; i < current->Count(); ++i) {
            TGMXmlNode *node = current->Items(i);
            node->AsDisplayString();
            node->AsBoolean();
            try {
                node->AsInteger();
            } catch (const TGMXmlConvertError &) {
            }
            try {
                node->AsFloat();
            } catch (const TGMXmlConvertError &) {
            }
            pending.push_back(&node->Children());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    TGMXml xml;
    xml.LoadFromStream(buffer);
    touchValues(xml.Nodes());
    // The written form indents by depth, so it grows with the square of the nesting; only
    // inputs up to 64 KiB are written back (reading is checked at every size).
    if (size > 65536)
        return 0;
    xml.SetIncludeHeader(size % 2 == 0);
    TGMXml again;
    again.SetText(xml.Text());
    again.DisplayText();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    xml.SaveToStream(out);
    return 0;
}

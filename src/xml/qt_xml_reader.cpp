// The XML tokenising behind the MusicXML import: QXmlStreamReader, elements kept on a stack.
#include "xml/qt_xml_reader.h"

#include <QByteArray>
#include <QXmlStreamReader>

namespace vamplet {

XmlDocument ReadXmlTree(std::string_view bytes) {
  XmlDocument document;
  QXmlStreamReader reader(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  std::vector<XmlElement> open;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (open.size() >= kMostXmlDepth) {
          document.error = U"its elements nest deeper than " +
                           NumberText(static_cast<long>(kMostXmlDepth)) + U" levels.";
          return document;
        }
        XmlElement element;
        element.name = reader.name().toString().toStdString();
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
          element.attributes.emplace_back(attribute.name().toString().toStdString(),
                                          attribute.value().toString().toStdString());
        }
        open.push_back(std::move(element));
        break;
      }
      case QXmlStreamReader::Characters:
        if (!open.empty()) open.back().text += reader.text().toString().toStdString();
        break;
      case QXmlStreamReader::EndElement: {
        if (open.empty()) break;
        XmlElement done = std::move(open.back());
        open.pop_back();
        if (open.empty()) {
          document.root = std::move(done);
        } else {
          open.back().children.push_back(std::move(done));
        }
        break;
      }
      default: break;
    }
  }
  if (reader.hasError()) {
    document.root.reset();
    document.error = U"its XML breaks off at line " +
                     NumberText(static_cast<long>(reader.lineNumber())) + U": " +
                     FromUtf8(reader.errorString().toStdString()) + U".";
  } else if (!document.root) {
    document.error = U"it holds no XML element.";
  }
  return document;
}

}  // namespace vamplet

#pragma once
// What pugixml writes, collected in a byte array: the files' writers hand the bytes on (to a safe
// file write or an archive) without a string stream in between.
#include <QByteArray>
#include <pugixml.hpp>

namespace planora {

struct XmlByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

} // namespace planora

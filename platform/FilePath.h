#pragma once
// File names are the file system's own bytes (UTF-8 here) everywhere in the program; only a file
// name written into a table or a data file is Windows-1252 text like the rest of that file. These
// functions are the crossings.
#include "platform/Cp1252.h"

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace sk {

// A path held as file-system bytes, for Qt's file classes.
inline QString pathText(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

// A path from Qt as file-system bytes.
inline std::string pathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A file name stored in a table (Windows-1252 text) as file-system bytes.
inline std::string pathFromTableText(std::string_view text)
{
    return pathBytes(fromCp1252(text));
}

// A path as table text; characters Windows-1252 lacks become '?' (`lossless` tells whether any did).
inline std::string tableTextFromPath(std::string_view bytes, bool* lossless = nullptr)
{
    return toCp1252(pathText(bytes), lossless);
}

} // namespace sk

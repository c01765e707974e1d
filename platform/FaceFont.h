#pragma once
// A font of exactly one face. A family text given to QFont is read as a list of faces split at
// commas, and face names such as "Code 128 High LJ2,3" hold a comma: taken that way they name
// no installed face and the text is drawn in a stand-in.
#include <QFont>
#include <QString>
#include <QStringList>

namespace sk {

inline QFont FaceFont(const QString& face)
{
    QFont font;
    font.setFamilies({ face });
    return font;
}

} // namespace sk

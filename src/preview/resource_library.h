#pragma once
// The preview's resource library "Prev32.dll": a binary Qt resource bundle in
// the library folder holding the captions and tool tips by number, the
// button bitmaps, the magnifier cursor "Lupa" and the print icon "PRINT".
// It is registered while a preview lives and taken back when it ends.
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <map>

namespace vz::preview {

class ResourceLibrary {
public:
    ResourceLibrary() = default;
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // Registers the bundle at `file` (a path of this system); false when it is
    // missing or is not a bundle.
    bool load(const QString& file);

    // The string of that number; empty when the library has none.
    QString string(int number) const;
    // The string with its "&" marks removed (tool tips).
    QString plainString(int number) const;
    // Bitmaps by name ("UnZoom" is also "Unzoom"); null when missing.
    QPixmap bitmap(const QString& name) const;
    QCursor cursor(const QString& name) const;
    QIcon icon(const QString& name) const;

private:
    QString file_;
    std::map<int, QString> strings_;
};

} // namespace vz::preview

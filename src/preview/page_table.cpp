#include "preview/page_table.h"

#include "platform/table/engine.h"
#include "platform/table/engine_paths.h"
#include "preview/line_reader.h"
#include "session/report_names.h"

#include <QFile>

namespace vz::preview {

QString CMEMOEXT(std::string_view driver)
{
    const std::string name = driver == "DBF" ? std::string("DBFNTX") : std::string(driver);
    return name.find("DBFCDX") != std::string::npos ? QStringLiteral(".FPT") : QStringLiteral(".DBT");
}

std::string freePageAlias()
{
    std::string alias = "TXTP";
    for (int n = 2; table::area(alias); ++n)
        alias = "TXTP" + QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')).toStdString();
    return alias;
}

PageTable createPageTable(const QString& folder)
{
    PageTable pages;
    pages.alias = freePageAlias();
    // The name is reserved empty by CTMPNAME; the new table takes its place.
    pages.dbfFile = session::CTMPNAME(folder);
    const std::filesystem::path dbf = pages.dbfFile.toStdString();
    table::create(dbf, {{"PAGINA", 'N', 5, 0}, {"TEXT", 'M', 10, 0}});
    pages.memoFile = QString::fromStdString(table::companionPath(dbf, CMEMOEXT().toStdString()).string());
    pages.area = table::use(dbf, pages.alias, table::OpenMode::Exclusive);
    return pages;
}

int fillPages(LineReader& reader, table::WorkArea& area, const QByteArray& formFeed)
{
    static const QByteArray kLineEnd = QByteArrayLiteral("     \r\n");
    int page = 0;
    std::string buffer;
    QByteArray line;
    while (reader.readLine(line)) {
        buffer.append(line.constData(), line.size());
        buffer.append(kLineEnd.constData(), kLineEnd.size());
        if (!formFeed.isEmpty() && line.contains(formFeed)) {
            area.append();
            area.put("PAGINA", table::Value::number(++page));
            area.put("TEXT", table::Value(std::move(buffer)));
            buffer.clear();
        }
    }
    area.commit();
    return page;
}

void erasePageTable(const PageTable& pages)
{
    if (pages.area)
        table::closeArea(pages.alias);
    QFile::remove(pages.dbfFile);
    QFile::remove(pages.memoFile);
}

} // namespace vz::preview

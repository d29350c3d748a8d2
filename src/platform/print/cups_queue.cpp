#include "platform/print/cups_queue.h"

#include <cups/cups.h>

#include <QFile>

#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::print {
namespace {

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

Dest namedDest(const QueueName& name)
{
    const QByteArray queue = name.queue.toUtf8();
    const QByteArray instance = name.instance.toUtf8();
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                 name.instance.isEmpty() ? nullptr : instance.constData()));
}

QString option(const cups_dest_t& dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// The default resolution the server states for `dest`, in dots per inch along the width; 0 when it states none.
int defaultResolution(cups_dest_t& dest)
{
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dest);
    if (!info)
        return 0;
    int dpi = 0;
    ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, &dest, info, "printer-resolution");
    if (attr && ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
        int vertical = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int horizontal = ippGetResolution(attr, 0, &vertical, &units);
        dpi = units == IPP_RES_PER_CM ? static_cast<int>(std::lround(horizontal * 2.54)) : horizontal;
    }
    cupsFreeDestInfo(info);
    return dpi;
}

// Besides the options lpoptions keeps, a destination lists the queue's own
// state and description, which are no options of a job.
bool isQueueAttribute(std::string_view name)
{
    return name.starts_with("printer-") || name.starts_with("marker-") || name == "device-uri"
           || name == "auth-info-required" || name == "job-sheets-default";
}

// What the server last said, never empty.
QString lastError()
{
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QStringLiteral("O servidor de impressão recusou o trabalho.") : reason;
}

using JobOptions = std::vector<std::pair<QByteArray, QByteArray>>;

// One job of `file` in `format` on the printer's queue, with the options of
// the queue or its instance and then `extra`.
QString sendFile(const QString& printer, const QString& file, const QString& title, const char* format,
                 const JobOptions& extra)
{
    const QueueName name = splitPrinterName(printer);
    if (name.queue.isEmpty())
        return QStringLiteral("Nenhuma impressora selecionada.");
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("O arquivo ") + file + QStringLiteral(" não pode ser lido.");
    const QByteArray queue = name.queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    if (const Dest dest = namedDest(name)) {
        for (int i = 0; i < dest->num_options; ++i)
            if (!isQueueAttribute(dest->options[i].name))
                count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    }
    for (const auto& [key, value] : extra)
        count = cupsAddOption(key.constData(), value.constData(), count, &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), jobTitle.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        return lastError();
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, jobTitle.constData(), format, 1)
                == HTTP_STATUS_CONTINUE;
    while (sent && !input.atEnd()) {
        const QByteArray chunk = input.read(64 * 1024);
        sent = !chunk.isEmpty()
               && cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), static_cast<size_t>(chunk.size()))
                      == HTTP_STATUS_CONTINUE;
    }
    if (!sent) {
        const QString reason = lastError();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return reason;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK)
        return lastError();
    return {};
}

} // namespace

QueueName splitPrinterName(const QString& printer)
{
    const qsizetype slash = printer.indexOf(u'/');
    if (slash < 0)
        return {printer, {}};
    return {printer.left(slash), printer.mid(slash + 1)};
}

std::optional<QueueInfo> queueInfo(const QString& printer)
{
    const QueueName name = splitPrinterName(printer);
    if (name.queue.isEmpty())
        return std::nullopt;
    const Dest dest = namedDest(name);
    if (!dest)
        return std::nullopt;
    return QueueInfo{option(*dest, "printer-make-and-model"), option(*dest, "device-uri"), defaultResolution(*dest)};
}

QString sendRawFile(const QString& printer, const QString& file, const QString& title)
{
    // CUPS_FORMAT_RAW: the bytes go to the device as they are, through no filter.
    return sendFile(printer, file, title, CUPS_FORMAT_RAW, {});
}

QString sendPdfFile(const QString& printer, const QString& file, const QString& title, int copies,
                    const QString& sides)
{
    JobOptions extra;
    if (copies > 1)
        extra.emplace_back("copies", QByteArray::number(copies));
    if (!sides.isEmpty())
        extra.emplace_back("sides", sides.toUtf8());
    return sendFile(printer, file, title, CUPS_FORMAT_PDF, extra);
}

} // namespace vz::print

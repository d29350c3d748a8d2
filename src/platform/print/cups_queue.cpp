#include "platform/print/cups_queue.h"

#include <cups/cups.h>

#include <QFile>

#include <cmath>
#include <memory>

namespace vz::print {
namespace {

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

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

// What the server last said, never empty.
QString lastError()
{
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QStringLiteral("O servidor de impressão recusou o trabalho.") : reason;
}

} // namespace

std::optional<QueueInfo> queueInfo(const QString& queue)
{
    if (queue.isEmpty())
        return std::nullopt;
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr));
    if (!dest)
        return std::nullopt;
    return QueueInfo{option(*dest, "printer-make-and-model"), option(*dest, "device-uri"), defaultResolution(*dest)};
}

QString sendRawFile(const QString& queue, const QString& file, const QString& title)
{
    if (queue.isEmpty())
        return QStringLiteral("Nenhuma impressora selecionada.");
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("O arquivo ") + file + QStringLiteral(" não pode ser lido.");
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job == 0)
        return lastError();
    // CUPS_FORMAT_RAW: the bytes go to the device as they are, through no filter.
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_RAW, 1)
                == HTTP_STATUS_CONTINUE;
    while (sent && !input.atEnd()) {
        const QByteArray chunk = input.read(64 * 1024);
        sent = !chunk.isEmpty()
               && cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), static_cast<size_t>(chunk.size()))
                      == HTTP_STATUS_CONTINUE;
    }
    if (!sent) {
        const QString reason = lastError();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return reason;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return lastError();
    return {};
}

} // namespace vz::print

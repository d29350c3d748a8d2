#include "platform/os/temporary_folder.h"

#include "support/process_state.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace vz::os {
namespace {

TEST(TemporaryFolderTest, TmpdirThenTmpThenSlashTmp)
{
    test::TempFolder first;
    test::TempFolder second;
    const QByteArray a = QByteArray::fromStdString(first.path().string());
    const QByteArray b = QByteArray::fromStdString(second.path().string());
    const QByteArray missing = a + "/missing";
    const struct {
        std::optional<QByteArray> tmpdir, tmp;
        QString folder;
    } cases[] = {
        {a, b, QString::fromUtf8(a) + u'/'},
        {a + "/", std::nullopt, QString::fromUtf8(a) + u'/'},
        {missing, b, QString::fromUtf8(b) + u'/'},
        {QByteArray(""), b + "//", QString::fromUtf8(b) + u'/'},
        {missing, missing, QStringLiteral("/tmp/")},
        {std::nullopt, std::nullopt, QStringLiteral("/tmp/")},
        {QByteArray("/"), std::nullopt, QStringLiteral("/")},
    };
    for (const auto& c : cases) {
        test::ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        test::ScopedEnv tmp("TMP", c.tmp);
        EXPECT_EQ(temporaryFolder(), c.folder) << c.tmpdir.value_or("(unset)").constData();
    }
}

} // namespace
} // namespace vz::os

#include "platform/os/settings.h"

#include "support/process_state.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace vz::os {
namespace {

TEST(SettingsTest, DefaultsApplyWhenTheVariableIsUnsetOrEmpty)
{
    for (const SettingInfo& row : allSettings()) {
        test::ScopedEnv unset(row.variable, std::nullopt);
        const QString expected = row.setting == Setting::Drive ? QDir::homePath()
                                                               : QString::fromUtf8(row.defaultShown);
        EXPECT_EQ(setting(row.setting), expected) << row.variable;
        test::ScopedEnv empty(row.variable, QByteArray(""));
        EXPECT_EQ(setting(row.setting), expected) << row.variable;
    }
}

TEST(SettingsTest, TheEnvironmentOverridesEachSetting)
{
    for (const SettingInfo& row : allSettings()) {
        const QByteArray value = QByteArray("valor de ") + row.variable + " ç";
        test::ScopedEnv set(row.variable, value);
        EXPECT_EQ(setting(row.setting), QString::fromUtf8(value)) << row.variable;
    }
}

TEST(SettingsTest, EverySettingHasItsOwnVariable)
{
    std::map<std::string, int> seen;
    for (const SettingInfo& row : allSettings())
        EXPECT_EQ(++seen[row.variable], 1) << row.variable;
}

// The README's table lists exactly the settings of the code, with their defaults.
TEST(SettingsTest, ReadmeTableMatchesTheCode)
{
    QFile readme(QStringLiteral(VZ_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("## Settings"));
    ASSERT_GE(start, 0);
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);

    // Rows such as: | `VAZEZAR_DRIVE` | the user's home folder | ... |
    static const QRegularExpression row(QStringLiteral(R"(^\|\s*`([A-Z0-9_]+)`\s*\|\s*(.*?)\s*\|)"),
                                        QRegularExpression::MultilineOption);
    std::map<std::string, std::string> documented;
    for (auto it = row.globalMatch(section); it.hasNext();) {
        const auto match = it.next();
        QString shown = match.captured(2);
        if (shown.startsWith(u'`') && shown.endsWith(u'`'))
            shown = shown.mid(1, shown.size() - 2);
        if (shown == u"(empty)")
            shown.clear();
        documented[match.captured(1).toStdString()] = shown.toStdString();
    }
    std::map<std::string, std::string> inCode;
    for (const SettingInfo& r : allSettings())
        inCode[r.variable] = r.defaultShown;
    EXPECT_EQ(documented, inCode);
}

} // namespace
} // namespace vz::os

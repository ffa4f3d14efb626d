// Qt's own texts in Korean once the programs' start-up routine has run: the
// standard buttons of a question, the print dialog with its overwrite
// question, the standard context menus of a text viewer and a text field,
// and the embedded browser's page menu; a catalogue that is missing is
// logged and changes nothing.
#include "core/ui/QtTranslations.h"
#include "support/LogCapture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList buttonTexts(const QWidget *widget)
{
    QStringList texts;
    for (const QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    }
    return texts;
}

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

class QtTranslationsTest : public ::testing::Test
{
protected:
    // The process's later tests get Qt's texts as they were.
    void TearDown() override
    {
        qDeleteAll(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly));
    }
};

TEST_F(QtTranslationsTest, QtsDialogsButtonsAndMenusReadKorean)
{
    const QString base = QDir(QtTranslations::folder()).filePath(QStringLiteral("qtbase_ko.qm"));
    ASSERT_TRUE(QFileInfo::exists(base)) << base.toStdString() << ": package qt6-translations-l10n";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    const QStringList files = QtTranslations::install({QtTranslations::Base, QtTranslations::WebEngine});
    EXPECT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files.contains(base));
    // Once only, however often the routine runs.
    EXPECT_TRUE(QtTranslations::install({QtTranslations::Base}).isEmpty());
    EXPECT_EQ(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);

    // A question with Qt's standard buttons.
    QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("예(&Y)"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("아니요(&N)"));

    // The print dialog and the question it asks before it overwrites a file.
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("인쇄"));
    const QStringList printButtons = buttonTexts(&dialog);
    for (const char *expected : {"인쇄(&P)", "취소", "속성(&R)", "설정(&O) >>"})
        EXPECT_TRUE(printButtons.contains(QString::fromUtf8(expected)))
            << expected << " in " << printButtons.join(QLatin1Char('|')).toStdString();
    dialog.hide();
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "%1 already exists.\nDo you want to overwrite it?")
                  .arg(QStringLiteral("print.pdf")),
              QStringLiteral("print.pdf이(가) 이미 존재합니다.\n덮어쓰시겠습니까?"));

    // The standard context menus of a text viewer and of a text field.
    QTextBrowser viewer;
    viewer.setPlainText(QStringLiteral("복약 안내문"));
    const std::unique_ptr<QMenu> viewerMenu(viewer.createStandardContextMenu());
    EXPECT_EQ(menuTexts(viewerMenu.get()),
              QStringList({QStringLiteral("복사(&C)"), QStringLiteral("링크 주소 복사(&L)"),
                           QStringLiteral("모두 선택")}));
    QLineEdit field;
    const std::unique_ptr<QMenu> fieldMenu(field.createStandardContextMenu());
    EXPECT_TRUE(menuTexts(fieldMenu.get()).contains(QStringLiteral("붙여넣기(&P)")));

    // The embedded browser's page context menu, whose entries the catalogue
    // knows under their earlier wording; other texts of its context stay.
    for (const auto &[entry, korean] : {std::pair{"Back", "뒤로"},
                                        {"Reload", "새로 고침"},
                                        {"Select all", "모두 선택"},
                                        {"Copy link address", "링크 URL 복사"},
                                        {"Save page", "페이지 저장(&P)"},
                                        {"View page source", "페이지 소스 보기(&V)"}})
        EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", entry), QString::fromUtf8(korean))
            << entry;
    EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Unknown entry"),
              QStringLiteral("Unknown entry"));
}

TEST_F(QtTranslationsTest, AMissingCatalogueIsLoggedAndChangesNothing)
{
    const LogCapture log;
    EXPECT_TRUE(QtTranslations::install({QStringLiteral("qtnosuchcatalogue")}).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("qtnosuchcatalogue_ko.qm")));
    EXPECT_TRUE(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace

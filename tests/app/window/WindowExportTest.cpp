// File > Export data…: the run's data as .npy files into a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <vector>

#include "FormControls.h"
#include "UnitMain_KEP.h"

namespace {

// Runs the real window with its prompts replaced, so a test decides what the folder dialog answers
// and collects error texts instead of facing a dialog. A test clicks a run, sets the folder,
// triggers the export, then checks the status label and reads the files back. Each test gets its
// own window and temporary directory, so neither errors nor the dialog count carry over.
class WindowExport : public testing::Test {
protected:
    TForm1 form;
    QStringList errors;
    QTemporaryDir dir;
    QString folder;  // what the folder dialog returns; empty: cancelled
    int asked = 0;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        // Counts the question before answering, so a cancelled dialog is still seen to have been
        // asked.
        form.Prompts()->AskFolderToSave = [this](const QString&) {
            ++asked;
            return folder;
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Clicks near the left edge at mid height, where a check box has its indicator; the centre of
    // a wide check box may lie beyond its label and miss.
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
    QByteArray Read(const QString& name) const
    {
        QFile file(QDir(folder).filePath(name));
        // A file that cannot be opened reads as empty, so the size checks fail on it. The name is
        // resolved against the current value of folder, which must still be the one exported to.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(WindowExport, OnlyAFinishedRunHasDataToExport)
{
    EXPECT_FALSE(ActExportData(form)->isEnabled());
    Click(But2DFFT(form));
    EXPECT_TRUE(ActExportData(form)->isEnabled());
    // Refused before the square is drawn: both images still show the last run.
    ESize(form)->setText(QStringLiteral("300"));
    Click(But2DFFT(form));
    // The errors are not cleared in this test, so the counts add up: 1 here, 2 after the refused
    // pulse.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(ActExportData(form)->isEnabled());
    // The pulse clears the input first: the images no longer show one run.
    Click(But1DFFT(form));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(ActExportData(form)->isEnabled());
    ESize(form)->setText(QStringLiteral("8"));
    Click(But1DFFT(form));
    EXPECT_TRUE(ActExportData(form)->isEnabled());
}

TEST_F(WindowExport, WritesBothFilesIntoTheChosenFolderAndSaysWhere)
{
    Click(CBReorder(form));
    Click(But2DFFT(form));
    // The test does not create this folder; the export has to.
    folder = dir.filePath("data");
    ActExportData(form)->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(errors.empty()) << errors.join('\n').toStdString();
    // 128-byte headers: float64 and complex128 values of 256 x 256.
    EXPECT_EQ(Read("input.npy").size(), 128 + 256 * 256 * 8);
    // A complex value is two doubles, 16 bytes: 65536 * 16 + 128 = 1048704 bytes, against 524416
    // for the input.
    EXPECT_EQ(Read("spectrum.npy").size(), 128 + 256 * 256 * 16);
    EXPECT_TRUE(Read("spectrum.npy").contains("'shape': (256, 256)"));
    EXPECT_EQ(LStatus(form)->text(),
              "Data saved to " + QDir::toNativeSeparators(folder) + " (input.npy, spectrum.npy)");
}

TEST_F(WindowExport, CancelledWritesNothingAndAFailureIsShown)
{
    // A finished run comes first, so that the export has data and gets as far as asking for a
    // folder.
    Click(But1DFFT(form));
    folder.clear();
    ActExportData(form)->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(LStatus(form)->text(), "");

    // A regular file stands where a parent folder is needed, so creating plain/inner fails
    // whatever rights the user has.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    folder = dir.filePath("plain/inner");
    ActExportData(form)->trigger();
    // Exactly one error: the export stops at input.npy and does not report spectrum.npy as well.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(dir.filePath("plain/inner/input.npy"))))
        << errors.front().toStdString();
    EXPECT_EQ(LStatus(form)->text(), "");
}

}  // namespace

namespace {

// The doubles after a .npy file's header (version 1).
std::vector<double> Doubles(const QByteArray& npy)
{
    if (npy.size() < 10) return {};
    // The header length is two bytes, low byte first: 118 and 0 give 118, so the data starts at 10
    // + 118 = 128. Without the unsigned casts a byte of 128 or more would turn negative.
    const int header = static_cast<unsigned char>(npy[8]) | (static_cast<unsigned char>(npy[9]) << 8);
    const QByteArray data = npy.mid(10 + header);
    // The division drops an incomplete value at the end, which keeps the copy within both buffers.
    std::vector<double> values(static_cast<std::size_t>(data.size()) / sizeof(double));
    std::memcpy(values.data(), data.constData(), values.size() * sizeof(double));
    return values;
}

// In filter mode the data has the filter's too: the picture it made before
// rounding and the mask's weights, as --save-data writes them.
TEST_F(WindowExport, InFilterModeTheFilteredPictureAndTheMaskAreExportedToo)
{
    Click(But2DFFT(form));
    form.ApplyFilterPreset(QStringLiteral("lowpass:20"));
    // Both conditions are needed: nothing pending could also be true before the filter has
    // started, when there is no picture yet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form.Filter()->FilterPending() && !form.Filter()->FilteredPicture().isNull(); }, 60000));
    folder = dir.filePath("filtered");
    FormControls::Find<QAction>(form, "ActExportData")->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(LStatus(form)->text(), "Data saved to " + QDir::toNativeSeparators(folder) +
                                         " (input.npy, spectrum.npy, filtered.npy, mask.npy)");
    const TFilterMask& mask = form.Filter()->FilterMask();
    const std::vector<double> weights = Doubles(Read("mask.npy"));
    ASSERT_EQ(weights.size(), static_cast<std::size_t>(mask.Width() * mask.Height()));
    // Weights lie row by row, and they are compared exactly because the file holds unrounded
    // doubles. ASSERT stops at the first mismatch instead of reporting every cell.
    for (int r = 0; r < mask.Height(); ++r)
        for (int c = 0; c < mask.Width(); ++c) ASSERT_EQ(weights[static_cast<std::size_t>(r * mask.Width() + c)], mask.At(r, c));
    const std::vector<double> filtered = Doubles(Read("filtered.npy"));
    ASSERT_EQ(filtered.size(), weights.size());
    const QImage& shown = form.Filter()->FilteredPicture();
    // The file's values may lie outside 0..255 and are not rounded, so they are clamped first and
    // may then differ by half a level: 130.4 shown as 130 is 0.4 off. The tiny extra allows for
    // exact halves.
    for (const QPoint p : {QPoint(0, 0), QPoint(128, 128), QPoint(100, 140)})
        EXPECT_NEAR(std::clamp(filtered[static_cast<std::size_t>(p.y() * shown.width() + p.x())], 0.0, 255.0),
                    qGray(shown.pixel(p)), 0.5 + 1e-9)
            << p.x() << ", " << p.y();
}

}  // namespace

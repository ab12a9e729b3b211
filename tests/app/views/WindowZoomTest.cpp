// Views that grow and zoom: a larger window, fit and 1:1, wheel zoom about
// the cursor, drag to pan, both images linked, and how a magnified or a
// reduced image is drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "FormControls.h"
#include "views/ImageView.h"
#include "PictureFiles.h"
#include "UnitMain_KEP.h"

namespace {

class WindowZoom : public testing::Test {
protected:
    TForm1 form;
    QTemporaryDir dir;
    QString toOpen;
    int errors = 0;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString&) { ++errors; };
        form.Prompts()->AskPictureToOpen = [this] { return toOpen; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override { form.Runs()->Threads().waitForDone(); }

    // Opens a side x side picture whose pixel (x, y) is grey Grey(x, y), and
    // waits until it is shown.
    void OpenPicture(int side)
    {
        toOpen = SavePicture(ColourPicture(side, side, [](int x, int y) { return qRgb(x & 0xFF, y & 0xFF, 0); }),
                             dir.filePath(QStringLiteral("p%1.png").arg(side)));
        ActOpenPicture(form)->trigger();
        form.Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
        ASSERT_EQ(errors, 0);
    }
    static int Grey(int x, int y) { return qGray(qRgb(x & 0xFF, y & 0xFF, 0)); }

    static void Wheel(QWidget* view, QPoint at, int notches)
    {
        QWheelEvent wheel(at, view->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &wheel);
    }
    static void Drag(QWidget* view, QPoint from, QPoint to)
    {
        auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    QString Status() const { return LStatus(form)->text(); }

    void ResizeClientArea(QSize size)
    {
        const QSize around = form.size() - ClientArea(form)->size();
        form.resize(size + around);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ClientArea(form)->size() == size.expandedTo(QSize(641, 325)); }, 5000))
            << ClientArea(form)->width() << " x " << ClientArea(form)->height();
    }

    std::map<QString, QRect> Geometries() const
    {
        std::map<QString, QRect> geometries;
        for (QWidget* child : ClientArea(form)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            geometries[child->objectName()] = child->geometry();
        return geometries;
    }
};

TEST_F(WindowZoom, AGrownWindowGivesTheImagesTheRoomAndTheControlsKeepTheirColumn)
{
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton, {}, QPoint(6, 10));
    const auto designed = Geometries();
    ASSERT_EQ(designed.size(), 19u);

    ResizeClientArea(QSize(1241, 845));
    const int wider = 600, higher = 520;
    for (const auto& [name, was] : designed) {
        const QRect now = ClientArea(form)->findChild<QWidget*>(name)->geometry();
        if (was.left() >= 536) {
            EXPECT_EQ(now, was.translated(wider, 0)) << name.toStdString() << ": the column keeps its layout at the right";
        }
    }
    for (TImageView* view : {Image1(form), Image2(form)}) {
        EXPECT_EQ(view->size(), QSize(257 + wider / 2, 257 + higher)) << view->objectName().toStdString();
        const QRectF image = view->ImageRect();
        const QRect area = view->ImageArea();
        // A grown window has room for the axes and the colour bar around the image.
        EXPECT_GT(view->Margins().left(), 0);
        EXPECT_GT(view->Margins().right(), 0);
        EXPECT_EQ(image.width(), image.height()) << "square";
        EXPECT_EQ(view->Scale(), std::floor(view->Scale())) << "whole pixels";
        EXPECT_EQ(image.width(), 256 * view->Scale());
        EXPECT_GT(image.width() + 256, std::min(area.width(), area.height())) << "as large as whole pixels allow";
        // Centred in its area, to the pixel.
        EXPECT_LE(std::abs((image.left() - area.left()) - (area.right() + 1 - image.right())), 1);
        EXPECT_LE(std::abs((image.top() - area.top()) - (area.bottom() + 1 - image.bottom())), 1);
    }
    EXPECT_LT(Image1(form)->geometry().right(), Image2(form)->geometry().left());
    EXPECT_LT(Image2(form)->geometry().right(), But2DFFT(form)->geometry().left());
    // The captions stay over their images.
    for (auto [label, view] : {std::pair{Label1(form), Image1(form)}, std::pair{Label2(form), Image2(form)}})
        EXPECT_LE(std::abs(label->geometry().center().x() - view->geometry().center().x()), 5)
            << label->text().toStdString();
    // What the view shows at (x, y) is the surface's pixel under it.
    const QImage shot = Image2(form)->grab().toImage();
    const QPoint corner = Image2(form)->ImageRect().topLeft().toPoint();
    const QImage& output = form.Core().Image2Bitmap().Picture();
    const int scale = static_cast<int>(Image2(form)->Scale());
    for (QPoint p : {QPoint(0, 0), QPoint(255, 255), QPoint(128, 128), QPoint(3, 200)})
        EXPECT_EQ(shot.pixel(corner + scale * p + QPoint(scale - 1, scale - 1)), output.pixel(p));
    // Beside the image its colour bar, white at the top (the largest value)
    // and black at the bottom; at its left the axis with its labels.
    const QRectF shown = Image2(form)->VisibleImageRect();
    const int barX = static_cast<int>(shown.right()) + 16;
    EXPECT_GT(qGray(shot.pixel(barX, static_cast<int>(shown.top()) + 2)), 200);
    EXPECT_LT(qGray(shot.pixel(barX, static_cast<int>(shown.bottom()) - 2)), 55);
    int labelPixels = 0;
    for (int y = static_cast<int>(shown.top()); y < static_cast<int>(shown.bottom()); ++y)
        for (int x = 0; x < static_cast<int>(shown.left()) - 2; ++x) labelPixels += qGray(shot.pixel(x, y)) > 200;
    EXPECT_GT(labelPixels, 20) << "the ky axis's labels";

    // View > Smooth fit: both images fill their areas' shorter side, interpolated.
    FormControls::Find<QAction>(form, "ActSmoothFit")->trigger();
    for (TImageView* view : {Image1(form), Image2(form)}) {
        const QRect area = view->ImageArea();
        EXPECT_NEAR(view->ImageRect().width(), std::min(area.width(), area.height()) - 1, 1e-9);
        EXPECT_TRUE(view->Interpolates());
    }
    FormControls::Find<QAction>(form, "ActSmoothFit")->trigger();
    EXPECT_EQ(Image2(form)->Scale(), scale);

    ResizeClientArea(QSize(100, 100));  // no smaller than designed
    EXPECT_EQ(Geometries(), designed);
    for (TImageView* view : {Image1(form), Image2(form)})
        EXPECT_TRUE(view->Margins().isNull()) << "no room for axes at the designed size: it looks as designed";
}

TEST_F(WindowZoom, FitShowsTheDesignedLookAndTheKeysToggleFitAndOneToOne)
{
    QTest::mouseClick(But2DFFT(form), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(Image1(form)->ImageRect(), QRectF(0, 0, 256, 256));
    EXPECT_TRUE(ActZoomFit(form)->isChecked());
    EXPECT_FALSE(ActZoom100(form)->isChecked());

    OpenPicture(512);
    EXPECT_EQ(Image2(form)->Image().size(), QSize(512, 512)) << "the view shows every value";
    EXPECT_EQ(Image2(form)->ImageRect(), QRectF(0, 0, 256, 256)) << "fitted as the designed 256 x 256";
    EXPECT_DOUBLE_EQ(Image2(form)->Scale(), 0.5);

    struct Step {
        QKeySequence keys;
        bool fit, actual;
        double scale;
    };
    const Step steps[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_1), false, true, 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), false, false, 2},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), false, true, 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), true, false, 0.5},  // not beyond fit
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), true, false, 0.5},
        {QKeySequence(Qt::CTRL | Qt::Key_1), false, true, 1},
        {QKeySequence(Qt::CTRL | Qt::Key_0), true, false, 0.5},
    };
    for (const Step& step : steps) {
        QTest::keySequence(&form, step.keys);
        const std::string what = step.keys.toString().toStdString();
        EXPECT_EQ(ActZoomFit(form)->isChecked(), step.fit) << what;
        EXPECT_EQ(ActZoom100(form)->isChecked(), step.actual) << what;
        for (TImageView* view : {Image1(form), Image2(form)}) EXPECT_DOUBLE_EQ(view->Scale(), step.scale) << what;
    }
}

TEST_F(WindowZoom, WheelZoomKeepsThePixelUnderTheCursorAndTheReadoutNamesIt)
{
    OpenPicture(300);
    const QPoint at(100, 80);
    // Fitted, 300 values on 256 pixels: the pixel shows value floor(x * 300 / 256).
    const QPoint value(100 * 300 / 256, 80 * 300 / 256);
    ASSERT_EQ(Image1(form)->DataPoint(at), value);
    const QString input = QStringLiteral("Input row %1, column %2: %3").arg(value.y()).arg(value.x()).arg(Grey(value.x(), value.y()));
    const QString output = QStringLiteral("Output row %1, column %2, kx %2, ky %1: ").arg(value.y()).arg(value.x());

    for (double scale : {1.0, 2.0, 4.0, 8.0}) {
        Wheel(Image1(form), at, 1);
        EXPECT_DOUBLE_EQ(Image1(form)->Scale(), scale);
        EXPECT_EQ(Image1(form)->DataPoint(at), value) << "at scale " << scale;
        // The other image follows: the same region of its values.
        EXPECT_EQ(Image2(form)->Zoom(), Image1(form)->Zoom());
        EXPECT_EQ(Image2(form)->VisibleDataRect(), Image1(form)->VisibleDataRect());
        QTest::mouseMove(Image1(form), at);
        EXPECT_EQ(Status(), input);
        QTest::mouseMove(Image2(form), at);
        EXPECT_TRUE(Status().startsWith(output)) << Status().toStdString();
    }
    const QRectF seen = Image1(form)->VisibleDataRect();
    EXPECT_NEAR(seen.width(), 257.0 / 8, 1e-9);
    EXPECT_TRUE(seen.contains(value));

    Wheel(Image2(form), at, -2);  // either image zooms both
    EXPECT_DOUBLE_EQ(Image1(form)->Scale(), 2);
    EXPECT_EQ(Image1(form)->DataPoint(at), value);
    Wheel(Image2(form), at, -5);
    EXPECT_TRUE(Image1(form)->Zoom().fit);
    EXPECT_EQ(Image1(form)->ImageRect(), QRectF(0, 0, 256, 256));
}

TEST_F(WindowZoom, AtOneToOneADragReachesTheLastValue)
{
    OpenPicture(300);
    ActZoom100(form)->trigger();
    ASSERT_DOUBLE_EQ(Image2(form)->Scale(), 1);
    // Dragged far up and left: the last row and column come into view, and no further.
    Drag(Image2(form), QPoint(200, 200), QPoint(20, 20));
    Drag(Image2(form), QPoint(200, 200), QPoint(20, 20));
    for (TImageView* view : {Image1(form), Image2(form)})
        EXPECT_EQ(view->VisibleDataRect().bottomRight(), QPointF(300, 300)) << view->objectName().toStdString();
    const QPoint last = (Image2(form)->ImageRect().topLeft() + QPointF(299, 299)).toPoint();
    ASSERT_EQ(Image2(form)->DataPoint(last), QPoint(299, 299));
    QTest::mouseMove(Image2(form), last);
    EXPECT_TRUE(Status().startsWith("Output row 299, column 299, kx -1, ky -1: modulus ")) << Status().toStdString();
    QTest::mouseMove(Image1(form), last);
    EXPECT_EQ(Status(), QStringLiteral("Input row 299, column 299: %1").arg(Grey(299, 299)));

    // Options keep the zoom; another size of picture starts in the mode
    // chosen last: 1:1, and after View > Fit, fit.
    QTest::mouseClick(CBReorder(form), Qt::LeftButton, {}, QPoint(6, 8));
    form.Runs()->Threads().waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    EXPECT_EQ(Image2(form)->VisibleDataRect().bottomRight(), QPointF(300, 300));
    OpenPicture(400);
    EXPECT_DOUBLE_EQ(Image2(form)->Scale(), 1);
    EXPECT_TRUE(ActZoom100(form)->isChecked());
    ActZoomFit(form)->trigger();
    OpenPicture(300);
    EXPECT_TRUE(Image2(form)->Zoom().fit);
    EXPECT_TRUE(ActZoomFit(form)->isChecked());
}

// The views on their own, given images directly.
class ImageViewDrawing : public testing::Test {
protected:
    TImageView view{nullptr};

    void SetUp() override { view.resize(257, 257); }

    // The grey levels the view shows inside its image.
    std::vector<int> ShownGreys()
    {
        const QImage shot = view.grab().toImage();
        const QRect shown = view.VisibleImageRect();
        std::vector<int> greys;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x) greys.push_back(qGray(shot.pixel(x, y)));
        return greys;
    }
};

// Vertical stripes of sin(2 pi x / period), 0..255, in the given format.
QImage Grating(int side, double period, QImage::Format format)
{
    QImage grey(side, side, QImage::Format_Grayscale8);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            grey.scanLine(y)[x] =
                static_cast<uchar>(std::lround(127.5 + 127.5 * std::sin(2 * std::numbers::pi * (x + 0.37 * y) / period)));
    if (format == QImage::Format_Indexed8) {
        QImage indexed(side, side, format);
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i) table.append(qRgb(i, i, i));
        indexed.setColorTable(table);
        for (int y = 0; y < side; ++y) std::copy_n(grey.constScanLine(y), side, indexed.scanLine(y));
        return indexed;
    }
    return grey.convertToFormat(format);
}

TEST_F(ImageViewDrawing, AReducedFineGratingIsMeanGreyNotMoire)
{
    // 1031 values on 256 pixels: about four per pixel, the stripes just over two wide.
    constexpr int cSide = 1031;
    constexpr double cPeriod = 2.07;
    // The fixture shows moiré when sampled instead of averaged.
    const QImage sampled = Grating(cSide, cPeriod, QImage::Format_Grayscale8).scaled(256, 256);
    int lowest = 255, highest = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            lowest = std::min(lowest, qGray(sampled.pixel(x, y)));
            highest = std::max(highest, qGray(sampled.pixel(x, y)));
        }
    ASSERT_GT(highest - lowest, 150) << "a sampled grating shows bands";

    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_RGB32}) {
        view.SetImage(Grating(cSide, cPeriod, format));
        ASSERT_EQ(view.ImageRect(), QRectF(0, 0, 256, 256)) << format;
        const std::vector<int> greys = ShownGreys();
        ASSERT_EQ(greys.size(), 256u * 256u);
        const auto [low, high] = std::minmax_element(greys.begin(), greys.end());
        EXPECT_GE(*low, 127 - 8) << "format " << format;
        EXPECT_LE(*high, 128 + 8) << "format " << format;
    }
}

TEST_F(ImageViewDrawing, MagnifiedPixelsAreWholeSquaresOfTheirValue)
{
    QImage image(256, 256, QImage::Format_Grayscale8);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) image.scanLine(y)[x] = static_cast<uchar>((x * 37 + y * 101) % 251);
    view.SetImage(image);
    for (int step = 0; step < 2; ++step) view.ZoomIn(QPointF(77, 150));
    ASSERT_DOUBLE_EQ(view.Scale(), 4);

    const QImage shot = view.grab().toImage();
    const QRect shown = view.VisibleImageRect();
    const QPointF origin = view.ImageRect().topLeft();
    ASSERT_EQ(origin, origin.toPoint()) << "whole pixels";
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x) {
            // The 4 x 4 square of each value, where the readout finds it too.
            const QPoint value((x - origin.x()) / 4, (y - origin.y()) / 4);
            ASSERT_EQ(view.DataPoint(QPoint(x, y)), value) << x << ", " << y;
            ASSERT_EQ(qGray(shot.pixel(x, y)), image.scanLine(value.y())[value.x()]) << x << ", " << y;
        }
}

// A smooth fit fills the area whatever the factor, interpolates between the
// pixels (a ramp shows no steps) and says so; the readout still names the
// pixel under the mouse. A 256 x 256 image stays 1:1, as designed.
TEST_F(ImageViewDrawing, ASmoothFitFillsTheAreaInterpolatesAndSaysSo)
{
    QImage ramp(100, 100, QImage::Format_Grayscale8);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ramp.scanLine(y)[x] = static_cast<uchar>(2 * x + 20);
    view.SetImage(ramp);
    ASSERT_DOUBLE_EQ(view.Scale(), 2) << "whole factors by default";
    EXPECT_FALSE(view.Interpolates());

    view.SetSmoothFit(true);
    EXPECT_DOUBLE_EQ(view.Scale(), 2.56);
    EXPECT_EQ(view.ImageRect(), QRectF(0, 0, 256, 256));
    EXPECT_TRUE(view.Interpolates());
    EXPECT_EQ(view.DataPoint(QPoint(128, 128)), QPoint(50, 50));
    const QImage shot = view.grab().toImage();
    // Along a row above the note: the grey follows the ramp, within a level
    // or two of its value at the pixel's centre, where nearest would step.
    int worst = 0;
    for (int x = 8; x < 248; ++x) {
        const double expected = 2 * ((x + 0.5) / 2.56 - 0.5) + 20;
        worst = std::max(worst, static_cast<int>(std::abs(qGray(shot.pixel(x, 100)) - expected)));
    }
    EXPECT_LE(worst, 2);
    // The note sits dark in the bottom-left corner, over a picture that is lighter there.
    EXPECT_LT(qGray(shot.pixel(4, 250)), 20);

    QImage designed(256, 256, QImage::Format_Grayscale8);
    designed.fill(200);
    view.SetImage(designed);
    EXPECT_DOUBLE_EQ(view.Scale(), 1);
    EXPECT_FALSE(view.Interpolates());
}

}  // namespace

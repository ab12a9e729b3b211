// A 1-D run drawn as a line: over a grid, anti-aliased, filling its view,
// where the value axis says, read out by sample; its value axis follows a zoom.
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "FormControls.h"
#include "UnitMain_KEP.h"
#include "core/display/AxesPainting.h"
#include "core/display/PlotLine.h"
#include "core/display/ValueScale.h"
#include "dialogs/SignalDialog.h"
#include "views/ImageView.h"

namespace {

class WindowPlot : public testing::Test {
protected:
    TForm1 form;
    QStringList errors;
    TSignalChoice choice;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.Prompts()->AskSignal = [this](const TSignalChoice&) -> std::optional<TSignalChoice> { return choice; };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override { form.Runs()->Threads().waitForDone(); }

    void Finish()
    {
        form.Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    }
    void Generate(const QString& recipe, const QString& length)
    {
        choice = {recipe, length};
        FormControls::Find<QAction>(form, "ActSignal")->trigger();
        Finish();
    }
    void Hover(TImageView* view, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, {}, {});
        QApplication::sendEvent(view, &move);
    }
};

// Where sample i of `values` is drawn in a view whose whole plot is `plot`.
QPointF PointOf(const QRectF& plot, const std::vector<double>& values, std::size_t i, const TValueScale& scale)
{
    return {plot.left() + (i + 0.5) * plot.width() / values.size(),
            plot.top() + PlotRowOf(values[i], scale) * plot.height() / cPlotRows};
}

// The brightest grey within a pixel of `at`.
int BrightestNear(const QImage& image, QPointF at)
{
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
            if (image.rect().contains(p)) brightest = std::max(brightest, qGray(image.pixel(p)));
        }
    return brightest;
}

TEST_F(WindowPlot, AOneDRunIsALineOverAGridThatFillsItsView)
{
    const struct {
        const char* name;
        std::function<void()> run;
        int samples;
    } cases[] = {
        {"pulse", [this] { QTest::mouseClick(But1DFFT(form), Qt::LeftButton); }, 256},
        {"sine of 120", [this] { Generate(QStringLiteral("sine:f=3"), QStringLiteral("120")); }, 120},
        {"chirp of 1000", [this] { Generate(QStringLiteral("chirp:f0=2,f1=60"), QStringLiteral("1000")); }, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        const TRunRecord& record = form.Core().LastRun();
        ASSERT_EQ(record.dimensions, 1);
        for (TImageView* view : {Image1(form), Image2(form)}) {
            const bool output = view == Image2(form);
            ASSERT_TRUE(view->IsPlot());
            // Fitted, whatever its number of samples, the plot fills its area
            // (less the last row and column, as an image's fit leaves them).
            const QRectF plot = view->ImageRect();
            EXPECT_EQ(plot.size(), QSizeF(view->ImageArea().size() - QSize(1, 1)));
            EXPECT_FALSE(view->Interpolates());

            const QImage shown = view->grab().toImage();
            const std::vector<double> values = PlotValues(record, output);
            ASSERT_EQ(static_cast<int>(values.size()), c.samples);
            const TValueScale scale = output ? OutputScale(record) : InputScale(record);
            for (std::size_t i = 0; i < values.size(); i += values.size() / 16) {
                const QPointF at = PointOf(plot, values, i, scale);
                EXPECT_GT(BrightestNear(shown, at), 120) << (output ? "output" : "input") << " sample " << i;
            }
            // A thin line on black with a darker grid, its edges anti-aliased.
            int bright = 0, between = 0, grid = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const int grey = qGray(shown.pixel(x, y));
                    if (!plot.contains(QPointF(x + 0.5, y + 0.5))) continue;
                    bright += grey > 200;
                    between += grey > 90 && grey <= 200;
                    grid += grey > 40 && grey <= 90;
                }
            EXPECT_LT(bright, plot.width() * plot.height() * 0.35);
            EXPECT_GT(between, 0) << "no anti-aliased edge";
            EXPECT_GT(grid, 0) << "no grid";

            // The readout names the sample under the mouse: the one whose
            // column holds the screen pixel's left edge.
            const QPointF point = PointOf(plot, values, values.size() / 3, scale);
            const QPoint at(static_cast<int>(point.x()), static_cast<int>(point.y()));
            const auto sample = static_cast<int>(std::floor((at.x() - plot.left()) * c.samples / plot.width() + 1e-9));
            Hover(view, at);
            const QString place = (output ? QStringLiteral("Output bin %1") : QStringLiteral("Input sample %1")).arg(sample);
            EXPECT_TRUE(LStatus(form)->text().startsWith(place))
                << place.toStdString() << " / " << LStatus(form)->text().toStdString();
        }
    }
    // A failed run clears the input: no plot is drawn for the old record there.
    ESize(form)->setText(QStringLiteral("1"));
    QTest::mouseClick(But1DFFT(form), Qt::LeftButton);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_FALSE(Image1(form)->IsPlot());
}

TEST_F(WindowPlot, ValueTicksNameTheRowsTheySitOnWhateverPartIsShown)
{
    const TValueScale scale{QStringLiteral("grey level"), 0, 255};
    const QFontMetrics metrics(form.font());
    const TBinAxis x{QStringLiteral("sample"), 256};
    const QRectF image(0, 0, 512, 512);
    // Rows shown: all, the top half (zoomed in on high values), a slice, the bottom rows.
    for (const QRectF visible : {QRectF(0, 0, 256, 256), QRectF(0, 0, 128, 128), QRectF(64, 100, 64, 64),
                                 QRectF(0, 192, 64, 64)}) {
        const TPlotTicks ticks = PlotTicks(metrics, image, x, scale, visible, cPlotRows);
        ASSERT_GE(ticks.y.size(), 2u) << visible.top();
        for (const TTick& tick : ticks.y) {
            EXPECT_GE(tick.at, -0.5);
            EXPECT_LE(tick.at, image.height() + 0.5);
            const double value = PlotValueAt(visible.top() + tick.at * visible.height() / image.height(), scale);
            EXPECT_EQ(tick.label, scale.Label(value)) << "rows from " << visible.top() << ", tick at " << tick.at;
        }
    }
}

}  // namespace

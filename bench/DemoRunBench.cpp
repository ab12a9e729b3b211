// Speed of whole demo runs in the real window: from the start of a button's
// handler to both image controls repainted, for the pulse, the square and the
// photograph with every option combination.
//
// The window (TForm1) runs on Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise; repaint() paints synchronously into the window's backing
// store, so a timed run ends with the surfaces really drawn. The options are
// set with the controls' signals blocked, outside the timing, so that setting
// them does not start a run. One untimed run before each timed loop makes the
// engine's plans, as a first click in the window would.
//
// A run that ends in an error (the display conversion's "Invalid floating
// point operation" for a constant output) is a legitimate run: it is timed
// like the others, up to the error and the repaint, without the error box.
//
// Benchmark names (read by bench/demo_run_table.py):
//   demo/<pulse|square|photo>/reorder:<0|1>/invfft:<0|1>/<module|logmodule|phase|real|imag>
// (logmodule: the modulus with View > Log scale)
// Counters: engine_threads (the engine's thread setting, left at its
// default), error_runs (fraction of runs that ended in an error; the label
// holds the message) and paints (paint events of the image controls per run).
//
// Options of this program, besides Google Benchmark's own:
//   --demo_dir=DIR   the working directory, where vobix.bmp lies (default:
//                    the source tree this program was built from)
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "prompts/Prompts.h"
#include "core/run/ProcessSettings.h"
#include "core/run/EngineNames.h"

namespace {

// Counts the paint events of the widgets it is installed on.
class PaintCounter : public QObject {
public:
    long long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A control of the window by its object name, its field name in TForm1.
template <class Control>
Control* Find(const TForm1& form, const char* name)
{
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    if (!control) {
        std::fprintf(stderr, "demo_run_bench: the window has no control named %s\n", name);
        std::abort();
    }
    return control;
}

struct Demo {
    const char* name;
    void (TForm1::*handler)(QObject*);
    const char* sender;  // the button's object name
};

const Demo cDemos[] = {
    {"pulse", &TForm1::But1DFFTClick, "But1DFFT"},
    {"square", &TForm1::But2DFFTClick, "But2DFFT"},
    {"photo", &TForm1::But2DFFTClick, "BVobix"},
};

// The output shown; View > Log scale changes the modulus only.
struct Kind {
    const char* name;
    const char* button;  // the radio button's object name
    bool logScale;
};

const Kind cKinds[] = {
    {"module", "RBModule", false}, {"logmodule", "RBModule", true},
    {"phase", "RBPhase", false},   {"real", "RBReal", false},
    {"imag", "RBImag", false},
};

void SetOptions(TForm1& form, bool reorder, bool invFFT, const Kind& kind)
{
    auto* const reorderBox = Find<QCheckBox>(form, "CBReorder");
    auto* const invFFTBox = Find<QCheckBox>(form, "CBInvFFT");
    auto* const logScale = Find<QAction>(form, "ActLogScale");
    const QSignalBlocker blockers[] = {
        QSignalBlocker(reorderBox),
        QSignalBlocker(invFFTBox),
        QSignalBlocker(Find<QRadioButton>(form, "RBModule")),
        QSignalBlocker(Find<QRadioButton>(form, "RBPhase")),
        QSignalBlocker(Find<QRadioButton>(form, "RBReal")),
        QSignalBlocker(Find<QRadioButton>(form, "RBImag")),
        QSignalBlocker(logScale)};
    reorderBox->setChecked(reorder);
    invFFTBox->setChecked(invFFT);
    Find<QRadioButton>(form, kind.button)->setChecked(true);
    logScale->setChecked(kind.logScale);
}

// What a run clicks and repaints, found once, outside the timing.
struct RunControls {
    QObject* sender;
    QWidget* image1;
    QWidget* image2;
};

RunControls ControlsOf(const TForm1& form, const Demo& demo)
{
    return {Find<QPushButton>(form, demo.sender), Find<QWidget>(form, "Image1"), Find<QWidget>(form, "Image2")};
}

// One run: the handler, then both image controls repainted (also after an
// error, as the window does). Returns the error's message, empty if none.
std::string Run(TForm1& form, const Demo& demo, const RunControls& controls)
{
    std::string error;
    try {
        (form.*demo.handler)(controls.sender);
    } catch (const std::exception& e) {
        error = e.what();
    }
    controls.image1->repaint();
    controls.image2->repaint();
    return error;
}

void DemoRun(benchmark::State& state, TForm1& form, PaintCounter& counter, const Demo& demo, bool reorder,
             bool invFFT, const Kind& kind)
{
    SetOptions(form, reorder, invFFT, kind);
    const RunControls controls = ControlsOf(form, demo);
    Run(form, demo, controls);  // the engine's plans, untimed
    QCoreApplication::processEvents();
    const long long paintsBefore = counter.paints;
    long long errors = 0;
    std::string message;
    for (auto _ : state) {
        const std::string error = Run(form, demo, controls);
        if (!error.empty()) {
            ++errors;
            message = error;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["engine_threads"] = FFTThreadCount();
    state.counters["error_runs"] = static_cast<double>(errors) / runs;
    state.counters["paints"] = static_cast<double>(counter.paints - paintsBefore) / runs;
    if (!message.empty()) state.SetLabel(message);
    if (counter.paints - paintsBefore < 2 * static_cast<long long>(state.iterations()))
        state.SkipWithError("the image controls were not repainted");
    // Updates the run posted (the caption), outside the timing.
    QCoreApplication::processEvents();
}

void RegisterAll(TForm1& form, PaintCounter& counter)
{
    for (const Demo& demo : cDemos)
        for (const bool reorder : {false, true})
            for (const bool invFFT : {false, true})
                for (const Kind& kind : cKinds) {
                    std::string name = "demo/";
                    name.append(demo.name).append("/reorder:").append(reorder ? "1" : "0");
                    name.append("/invfft:").append(invFFT ? "1" : "0").append("/").append(kind.name);
                    auto body = [&form, &counter, &demo, reorder, invFFT, &kind](benchmark::State& state) {
                        DemoRun(state, form, counter, demo, reorder, invFFT, kind);
                    };
                    benchmark::RegisterBenchmark(name.c_str(), body)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->MeasureProcessCPUTime();
                }
}

// Takes --demo_dir=DIR out of argv.
std::string TakeDemoDir(int& argc, char** argv)
{
    std::string dir = FFT_SOURCE_DIR;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--demo_dir="))
            dir = arg.substr(std::string_view("--demo_dir=").size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return dir;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string dir = TakeDemoDir(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!QDir::setCurrent(QString::fromStdString(dir)) || !QFile::exists(QStringLiteral("vobix.bmp"))) {
        std::fprintf(stderr, "demo_run_bench: no vobix.bmp in %s (see --demo_dir)\n", dir.c_str());
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // only where none is chosen
    QApplication app(argc, argv);
    // Runs are timed as the program makes them: freed arrays are kept for the next.
    KeepFreedMemoryForTheNextRun();

    const auto window = std::make_unique<TForm1>();
    Form1 = window.get();
    // An error box is modal and would wait for a click; runs are timed up to the error.
    Form1->Prompts()->ShowErrorBox = [](const QString& title, const QString& text) {
        std::fprintf(stderr, "demo_run_bench: error box %s: %s\n", qPrintable(title), qPrintable(text));
    };
    PaintCounter counter;
    Find<QWidget>(*Form1, "Image1")->installEventFilter(&counter);
    Find<QWidget>(*Form1, "Image2")->installEventFilter(&counter);
    Form1->show();
    QCoreApplication::processEvents();

    RegisterAll(*Form1, counter);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Form1 = nullptr;
    return 0;
}

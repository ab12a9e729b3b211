// Program module FFT_Demo_KEP: opens the demo window, or renders a demo into
// files when started with arguments (see --help).
#include <QApplication>
#include <memory>

#include "RenderCommand.h"
#include "UnitMain_KEP.h"

int main(int argc, char* argv[])
{
    if (HasCommandLine(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(FFT_DEMO_VERSION));
        return RunRenderCommand();
    }
    // The application's title, shown on error boxes, is the executable's name.
    QApplication app(argc, argv);
    const auto window = std::make_unique<TForm1>();
    Form1 = window.get();
    Form1->show();
    return QApplication::exec();
}

// The command line's tests run it in-process: it needs a QCoreApplication
// (its messages name the program), nothing of Qt Widgets.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("FFT_Demo_KEP"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

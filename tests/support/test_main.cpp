// Test entry point: the Qt application object exists before any test runs,
// offscreen when there is no display, as the host creates it before it loads
// the library. A screen state naming a control its form lacks stops the test.
#include "framework/EstadoControles.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    DefineNomeDesconhecido(NomeDesconhecido::Lanca);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

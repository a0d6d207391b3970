/*
 * Entry point: runs the application and returns Run's result as exit code.
 */
#include "gui/CZadiZavuApp.h"

int main(int argc, char** argv) {
    zz::CZadiZavuApp app;
    return app.Run(argc, argv);
}

/*
 * Process entry point; the status from RunMain becomes the exit code.
 */
#include "desktop/Runner.h"

int main(int argc, char** argv) { return vorn::RunMain(argc, argv); }

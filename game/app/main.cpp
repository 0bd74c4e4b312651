/*
 * Hands the command line to the engine and returns its exit code.
 */
#include "engine/app/Application.h"

int main(int argc, char** argv) { return sky::Application::main(argc, argv); }

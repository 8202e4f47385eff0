/*
 * Hands the arguments to RunProgram and returns its exit code.
 */
#include "app/programstart.h"

int main(int argc, char* argv[]) {
    return kp::RunProgram(argc, argv);
}

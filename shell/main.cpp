// Process entry: hands over to the start-up sequence.
#include "shell/startup.h"

int main(int argc, char** argv) {
    return shell::RunProgram(argc, argv);
}

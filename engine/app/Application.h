#pragma once

namespace sky {

// The program: parses the command line and runs the windowed or headless loop.
class Application {
public:
    static int main(int argc, char** argv);
};

}  // namespace sky

#include "run_tool.h"

#include <iostream>

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = book_tools::RunTool(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}

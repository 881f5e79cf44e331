/*
 * One replaceable handler, created on first use, carries out exit requests; swapping it returns
 * the previous one, so a caller can restore it.
 */
#include "ProcessExit.h"

#include <cstdlib>
#include <utility>

namespace quind {
namespace {

ProcessExit& BoundExit() {
    static ProcessExit exit = [](int code) { std::exit(code); };
    return exit;
}

} // namespace

ProcessExit SetProcessExit(ProcessExit exit) {
    // Calling an empty std::function would throw, so an empty argument restores the default.
    if (!exit)
        exit = [](int code) { std::exit(code); };
    return std::exchange(BoundExit(), std::move(exit));
}

void ExitProcess(int code) {
    BoundExit()(code);
}

} // namespace quind

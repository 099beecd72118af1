// Stands in for tests/e2e/solver.cpp until that lands: no puzzle can be solved or failed yet, so
// the scenarios with `solve` or `fail` are kept out of the test list (see tests/e2e/tests.cmake).
#include <string>
#include <vector>

namespace e2e {

bool puzzleSteps(const std::string&, const std::string&, bool, std::vector<std::string>*, std::string* error) {
    *error = "not built yet";
    return false;
}

} // namespace e2e

// The benchmarks' anchor for grading: edlib's edit distance (Myers' bit-vector algorithm with
// banding) of each copy to the sent text. Reads the sent text's line, then one line a copy, the
// characters already as the grading compares them; prints the processor time of the distances
// alone, in seconds, and their sum, which the benchmark checks against the program's.
#include <edlib.h>

#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace {

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + (static_cast<double>(now.tv_nsec) * 1e-9);
}

}  // namespace

int main() {
    std::string sent;
    std::getline(std::cin, sent);
    std::vector<std::string> copies;
    for (std::string line; std::getline(std::cin, line);) {
        copies.push_back(line);
    }
    const EdlibAlignConfig config =
        edlibNewAlignConfig(-1, EDLIB_MODE_NW, EDLIB_TASK_DISTANCE, nullptr, 0);
    long long sum = 0;
    const double start = processorSeconds();
    for (const std::string& copy : copies) {
        EdlibAlignResult result = edlibAlign(copy.data(), static_cast<int>(copy.size()),
                                             sent.data(), static_cast<int>(sent.size()), config);
        sum += result.editDistance;
        edlibFreeAlignResult(result);
    }
    const double seconds = processorSeconds() - start;
    std::cout << seconds << ' ' << sum << '\n';
    return 0;
}

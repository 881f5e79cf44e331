#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace quind::build {

// Sorts V with LESS on a few threads: pieces sorted at once, then merged pairwise, each round of
// merges at once. LESS must be a strict total order, so the result equals std::sort's.
template <class T, class Less> void ParallelSort(std::vector<T>& v, Less less) {
    const std::size_t threads = std::min<std::size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
    if (threads < 2 || v.size() < 20000) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i <= threads; ++i)
        bounds.push_back(v.size() * i / threads);
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < threads; ++i)
            workers.emplace_back([&, i] {
                std::sort(v.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                          v.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]), less);
            });
    }
    std::vector<T> scratch(v.size());
    std::vector<T>* from = &v;
    std::vector<T>* to = &scratch;
    auto at = [](std::vector<T>* w, std::size_t k) { return w->begin() + static_cast<std::ptrdiff_t>(k); };
    while (bounds.size() > 2) {
        const std::size_t pieces = bounds.size() - 1;
        std::vector<std::size_t> merged;
        {
            std::vector<std::jthread> workers;
            for (std::size_t i = 0; i < pieces; i += 2) {
                merged.push_back(bounds[i]);
                const std::size_t lo = bounds[i];
                const std::size_t mid = bounds[i + 1];
                const std::size_t hi = i + 1 < pieces ? bounds[i + 2] : mid; // an odd last piece is copied
                workers.emplace_back([=, &less, &at] {
                    std::merge(at(from, lo), at(from, mid), at(from, mid), at(from, hi), at(to, lo), less);
                });
            }
        }
        merged.push_back(bounds.back());
        bounds = std::move(merged);
        std::swap(from, to);
    }
    if (from != &v)
        v = std::move(*from);
}

} // namespace quind::build

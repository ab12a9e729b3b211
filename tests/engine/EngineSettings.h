// The settings a bit test of the engine runs under: every vector path this
// processor has, at one and two threads.
#pragma once

#include <string>
#include <vector>

#include "engine/FFTSettings.h"

struct TEngineSetting {
    fftkep::TVectorPath path;
    int threads;
};

inline std::vector<TEngineSetting> AllEngineSettings()
{
    using fftkep::TVectorPath;
    std::vector<TEngineSetting> settings;
    for (TVectorPath path : {TVectorPath::Portable, TVectorPath::Avx2, TVectorPath::Avx512}) {
        if (!fftkep::SetFFTVectorPath(path)) continue;
        for (int threads : {1, 2}) settings.push_back({path, threads});
    }
    fftkep::SetFFTVectorPath(TVectorPath::Best);
    return settings;
}

inline void UseEngineSetting(const TEngineSetting& s)
{
    fftkep::SetFFTVectorPath(s.path);
    fftkep::SetFFTThreadCount(s.threads);
}

inline std::string DescribeEngineSetting(const TEngineSetting& s)
{
    const char* names[] = {"best", "portable", "AVX2", "AVX-512"};
    return std::string(" path ") + names[static_cast<int>(s.path)] + ", threads " + std::to_string(s.threads);
}

// libFuzzer target: particle files; a system made from one runs and draws within its particle count.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/ParticleSystem.h"
#include "tests/fuzz/EngineFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    static bool pictureWritten = false;
    if (!pictureWritten) {
        pictureWritten = true;
        fuzz::writePicture("particle.png", 8, 8);
    }
    const std::string file = fuzz::scratchFile("particles.plist");
    fuzz::check(fuzz::writeFile(file, data, size), "the particle file is written");
    eng::ParticleSystem* p = eng::ParticleSystem::create(file);
    if (p) {
        p->retain();  // the scene lets it go when the show ends
        p->setSeed(7);
        fuzz::show(p, 3, 0.05f);
        fuzz::check(p->getParticleCount() <= p->getTotalParticles(),
                    "no more particles than the file allows");
        p->release();
    }
    fuzz::endFrame();
    return 0;
}

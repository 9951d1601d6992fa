// Process-wide instance of a service class, created on first use and never freed.
#pragma once

// Main thread only, as every service of the game: no lock guards the creation.
template <typename T>
class Singleton {
public:
    static T* instance() {
        static T* object = new T();
        return object;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

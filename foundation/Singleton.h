#pragma once

// One process-wide instance of T, reached through CSingleton<T>::Get().
//
// Either T derives from CSingleton<T> (so that T::Get() names its instance) or CSingleton<T> is
// used as a plain holder. Every type whose Get() is used anywhere also gets the static creator
// below, whose constructor calls Get() during static initialisation: all instances are built
// while the library loads, before any thread exists. A constructor of T may call Get() of
// another singleton, which is then built first (and destroyed after T at exit).
template <class T>
class CSingleton {
public:
    static T* Get() {
        // Guarded static initialisation: one thread constructs, concurrent callers wait; a
        // constructor that throws leaves it unbuilt for the next call.
        static T obj;
        create_object.do_nothing();
        return &obj;
    }

protected:
    CSingleton() {}

private:
    struct object_creator {
        object_creator() { CSingleton<T>::Get(); }
        void do_nothing() const {}
    };
    // Referenced from Get(), so it exists for every T whose Get() is used.
    static object_creator create_object;
};

template <class T>
typename CSingleton<T>::object_creator CSingleton<T>::create_object;

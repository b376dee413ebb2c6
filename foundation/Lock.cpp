/*
 * Forwards to one default-attribute pthread mutex, whose result codes are not examined.
 */
#include "foundation/Lock.h"

CLock::CLock() { pthread_mutex_init(&mutex_, nullptr); }

CLock::~CLock() { pthread_mutex_destroy(&mutex_); }

void CLock::Lock() const { pthread_mutex_lock(&mutex_); }

void CLock::Unlock() const { pthread_mutex_unlock(&mutex_); }

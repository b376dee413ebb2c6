#pragma once

class CConnection;

// The one way to destroy a connection.
class CConnectionDestroyDirector
{
public:
    // Any thread. Only the first request of a connection counts: it sets the destroyed flag, shuts
    // the socket down, marks the session's connection lost and queues the connection for the
    // connection manager. Null is ignored.
    static void RequestDestroyConnection(CConnection* connection);
    // The facade's pre-destroy hook, on the manager's thread.
    static void ProcessPreDestroy(CConnection& connection);
};

// A small X session manager (XSMP over ICE) for the smoke tests: it takes one client and ends
// the session as a desktop's logout does, step by step as told on standard input: "logout" sends
// a SaveYourself with shutdown, saving both local and global data (what Qt turns into its
// commit-data request); "die" then tells the client to go.
//   xsmp_session_manager    prints "SESSION_MANAGER=<address>", then "registered", "saved" (the
//                           client is done saving) and "closed" as the client gets there; exits
//                           0 once the client has gone.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Serves one X client from a single-threaded poll loop in main. The loop accepts ICE connections
// and hands their messages to the ICE library, which calls the functions that newClient
// registered. Those callbacks answer the client at once and report progress through say. They
// reach the loop through two globals: g_client, set at registration, lets commands from standard
// input through, and g_closed ends the loop. The client must therefore register before "logout" or
// "die" has an effect.
SmsConn g_client = nullptr;
bool g_closed = false;

// Standard output is fully buffered on a pipe, so without the flush a waiting test would see these
// lines only at exit.
void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Any previous id is accepted without a lookup, and a new one is given. Both strings are the
// callback's to free; previousId is null for a first-time client, which free allows.
Status registerClient(SmsConn conn, SmPointer, char* previousId)
{
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    std::free(previousId);
    g_client = conn;
    say("registered");
    return 1;
}

// Permission is granted at once, with no queue, because there is no second client whose dialog
// could be in the way.
void interactRequest(SmsConn conn, SmPointer, int) { SmsInteract(conn); }
void interactDone(SmsConn, SmPointer, Bool) {}
// A save the client asks for is ignored, so only "logout" starts one.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase 2 normally waits until the other clients finish phase 1; with one client it can start
// immediately.
void saveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }

// The success flag is ignored: "saved" means that the client has finished, even if it reports a
// failure.
void saveYourselfDone(SmsConn, SmPointer, Bool) { say("saved"); }

void closeConnection(SmsConn conn, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    // Fetched before SmsCleanUp, which frees conn; the ICE connection outlives it and is closed
    // separately.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    // Without negotiation the close takes effect at once instead of asking the peer first.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    // main still holds this IceConn in its vector; the flag stops its loops before they use it
    // again.
    g_closed = true;
    say("closed");
}

// The callback owns the array and its properties. They are freed unread, which is why
// getProperties has none to return.
void setProperties(SmsConn, SmPointer, int count, SmProp** props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

// The mask tells which callbacks are filled in, so a bit and its assignment must be added or
// removed together. The client data pointers stay unset, as no handler uses its SmPointer.
Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Connections through the local socket only: they are the test's own.
bool isLocal(const char* address) { return std::strncmp(address, "local/", 6) == 0; }
// Serves both as SMlib's host check and as each listener's; a missing host name is refused.
Bool acceptHost(char* hostname) { return hostname && isLocal(hostname) ? True : False; }

} // namespace

// ICE's own handler ends the process; a client gone is the end of its connection only.
void ignoreIoError(IceConn) {}

int main()
{
    // Because this handler returns, IceProcessMessages can report IceProcessMessagesIOError, which
    // is how the loop notices a lost client.
    IceSetIOErrorHandler(ignoreIoError);
    char error[256] = {};
    if (!SmsInitialize("tavrin-test-sm", "1.0", newClient, nullptr, acceptHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error) || listenCount == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    std::string address;
    for (int i = 0; i < listenCount; ++i) {
        // No authentication data is set up here, so the host check is what admits a client.
        IceSetHostBasedAuthProc(listeners[i], acceptHost);
        char* id = IceGetListenConnectionString(listeners[i]);
        // With several local listeners the last one wins. The string is copied before the
        // library's buffer is freed.
        if (isLocal(id))
            address = id;
        std::free(id);
    }
    if (address.empty()) {
        std::fprintf(stderr, "no local socket to listen on\n");
        return 1;
    }
    std::printf("SESSION_MANAGER=%s\n", address.c_str());
    std::fflush(stdout);

    std::vector<IceConn> connections;
    bool inputOpen = true;
    while (!g_closed) {
        // Rebuilt each turn, with standard input last, so it can be found as fds.back().
        std::vector<pollfd> fds;
        for (int i = 0; i < listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : connections)
            fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        // After end of input the descriptor is left out; poll would otherwise return for it
        // immediately, again and again.
        if (inputOpen)
            fds.push_back({STDIN_FILENO, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return 1;

        for (int i = 0; i < listenCount; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn c = IceAcceptConnection(listeners[i], &status);
            if (!c)
                continue;
            // Finishes the ICE handshake here, blocking the loop, so only accepted connections
            // join the vector.
            while (IceConnectionStatus(c) == IceConnectPending)
                if (IceProcessMessages(c, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            if (IceConnectionStatus(c) == IceConnectAccepted)
                connections.push_back(c);
            else
                IceCloseConnection(c);
        }
        for (std::size_t i = 0; i < connections.size() && !g_closed; ++i) {
            if (!(fds[listenCount + i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            if (IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                IceSetShutdownNegotiation(connections[i], False);
                IceCloseConnection(connections[i]);
                // A connection lost before any client registered is merely dropped, and the
                // manager keeps waiting.
                g_closed = g_client != nullptr;
                if (g_closed)
                    say("closed");
                connections.erase(connections.begin() + std::ptrdiff_t(i));
                // The erase moves later connections out of step with fds, so the pass stops; poll
                // reports their unread data again next turn.
                break;
            }
        }
        if (inputOpen && !g_closed && (fds.back().revents & (POLLIN | POLLHUP))) {
            char line[64] = {};
            if (!std::fgets(line, sizeof line, stdin)) {
                inputOpen = false;
            } else if (std::strncmp(line, "logout", 6) == 0 && g_client) {
                // The last two arguments let the client show any dialog and tell it that the save
                // need not be fast.
                SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleAny, False);
            } else if (std::strncmp(line, "die", 3) == 0 && g_client) {
                SmsDie(g_client);
            }
        }
    }
    return 0;
}

#pragma once
// Keeps every test's local-network room broadcast on 127.0.0.1: the UDP loopback-only
// switch on, a free port, the target the socket's own port, and a host whose one address
// is 127.0.0.1.
void UseLoopbackLan();

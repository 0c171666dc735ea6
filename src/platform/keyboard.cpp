// The PC's BIOS keyboard buffer and the two calls that read it.
#include "platform/keyboard.h"

#include "platform/machine.h"
#include "platform/program.h"
#include "platform/runtime.h"
#include "platform/testing.h"

namespace pc {
namespace rt {

// 16 slots hold 15 codes: a full ring keeps one slot free so head == tail means empty.
bool kb_full() {
    const Machine& m = machine();
    return (m.key_tail + 1) % 16 == m.key_head % 16;
}

bool kb_empty() {
    const Machine& m = machine();
    return m.key_head % 16 == m.key_tail % 16;
}

bool kb_push(int code) {
    if (kb_full()) return false;
    Machine& m = machine();
    m.keys[m.key_tail % 16] = std::uint16_t(code);
    m.key_tail = (m.key_tail + 1) % 16;
    return true;
}

int kb_peek() {
    if (kb_empty()) return 0;
    const Machine& m = machine();
    return m.keys[m.key_head % 16];
}

int kb_pop() {
    int code = kb_peek();
    if (code) {
        Machine& m = machine();
        m.key_head = (m.key_head + 1) % 16;
    }
    return code;
}

} // namespace rt

int key_waiting() {
    bool empty = rt::kb_empty();
    rt::input_poll(rt::Poll::key_test, empty);
    return rt::kb_empty() ? 0 : 1;
}

int read_key() {
    for (;;) {
        bool empty = rt::kb_empty();
        rt::input_poll(rt::Poll::key_read, empty);
        if (!rt::kb_empty()) return rt::kb_pop();
    }
}

void push_key(int code) {
    rt::kb_push(code);
}

} // namespace pc

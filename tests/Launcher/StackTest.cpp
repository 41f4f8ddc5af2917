// The reading of a thread's stack for a crash report, on which the test launcher decides whether a crash was Wine's
// alone.

#include "Platform/Com/Win32.h"
#include "Support/Stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Outer(CALLEE) calls CallAtTheEnd(CALLEE), which calls CALLEE as its last instruction, after it has zeroed the words
// where a reader that lost its frame would look for the next return address. What that call returns to finishes
// CallAtTheEnd, but lies outside it for the unwind information, as the place after a call at a function's end does.
extern "C" void Outer(void (*pCallee)());
extern "C" const char CallAtTheEndResumes[];
extern "C" const char OuterResumes[];
#ifdef _WIN64
asm(R"(
    .section .text$zz_call_at_the_end,"x"
    .def CallAtTheEnd; .scl 3; .type 32; .endef
    .seh_proc CallAtTheEnd
CallAtTheEnd:
    pushq %rbx
    .seh_pushreg %rbx
    subq $32, %rsp
    .seh_stackalloc 32
    .seh_endprologue
    xorl %eax, %eax
    movq %rax, (%rsp)
    movq %rax, 8(%rsp)
    movq %rax, 16(%rsp)
    movq %rax, 24(%rsp)
    call *%rcx
    .seh_endproc
    .globl CallAtTheEndResumes
CallAtTheEndResumes:
    addq $32, %rsp
    popq %rbx
    ret

    .text
    .globl Outer
    .def Outer; .scl 2; .type 32; .endef
    .seh_proc Outer
Outer:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    call CallAtTheEnd
    .globl OuterResumes
OuterResumes:
    addq $40, %rsp
    ret
    .seh_endproc
)");
#else
asm(R"(
    .section .text$zz_call_at_the_end,"x"
_CallAtTheEnd:
    pushl %ebx
    subl $8, %esp
    movl $0, (%esp)
    movl $0, 4(%esp)
    call *16(%esp)
    .globl _CallAtTheEndResumes
_CallAtTheEndResumes:
    addl $8, %esp
    popl %ebx
    ret

    .text
    .globl _Outer
_Outer:
    subl $12, %esp
    movl 16(%esp), %eax
    movl %eax, (%esp)
    call _CallAtTheEnd
    .globl _OuterResumes
_OuterResumes:
    addl $12, %esp
    ret
)");
#endif

namespace
{
std::string g_stack;

void PrintOwnStack()
{
    CONTEXT context{};
    RtlCaptureContext(&context);
    testing::internal::CaptureStderr();
    Support::PrintStack(context);
    g_stack = testing::internal::GetCapturedStderr();
}

// The line of the report for a return address.
std::string Frame(const char* pAddress)
{
    HMODULE hModule = nullptr;
    char path[MAX_PATH] = {};
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, pAddress,
                       &hModule);
    GetModuleFileNameA(hModule, path, MAX_PATH);
    char frame[MAX_PATH + 32];
    std::snprintf(frame, sizeof(frame), "    %s+0x%zX", path,
                  static_cast<size_t>(pAddress - reinterpret_cast<const char*>(hModule)));
    return frame;
}

TEST(Stack, GoesOnPastACallAtTheEndOfAFunctionToItsCaller)
{
    Outer(PrintOwnStack);

    std::vector<std::string> lines;
    std::istringstream stream(g_stack);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    const auto callAtTheEnd = std::find(lines.begin(), lines.end(), Frame(CallAtTheEndResumes));
    ASSERT_TRUE(callAtTheEnd != lines.end()) << "No frame" << Frame(CallAtTheEndResumes) << " in:\n" << g_stack;
    EXPECT_TRUE(std::find(callAtTheEnd, lines.end(), Frame(OuterResumes)) != lines.end())
        << "No frame of its caller," << Frame(OuterResumes) << ", after it in:\n"
        << g_stack;
}
} // namespace

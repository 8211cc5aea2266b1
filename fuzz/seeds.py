#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the cases the tests check."""
import hashlib
import os
import random
import struct

here = os.path.dirname(os.path.abspath(__file__))
UNSET = "\x01"

command_lines = [
    [], ["-h"], ["--help"], ["--help-hidden"], ["help"], ["help", "help"], ["help", "reload-launch-agent", "x"],
    ["help", "-help"], ["help", "--help=x"], ["reload-launch-agent"], ["reload-launch-agent", "--service-identifier", "a"],
    ["reload-launch-agent", "--service-identifier=a=b"], ["reload-launch-agent", "--service-identifier"],
    ["reload-launch-agent", "--service-identifier", "-x"], ["reload-launch-agent", "--service-identifier", "--", "x"],
    ["reload-launch-agent", "--service-identifier", "x", "--bogus"], ["reload-launch-agent", "--service-identifier", "x", "--service-identifer", "y"],
    ["reload-launch-agent", "--service-identifier", "x", "a", "b"], ["reload-launch-agent", "-xh"],
    ["reload-launch-agent", "--service-identifier", "a/b"], ["---x"], ["-=x"], ["---"], ["foo", "--help"], ["--version"],
    ["--experimental-dump-help"], ["reload-launch-agent", "--experimental-dump-help"],
    ["--generate-completion-script", "bash"], ["--generate-completion-script=zsh"], ["--generate-completion-script", "fish"],
    ["--generate-completion-script"], ["--generate-completion-script", "Bash"], ["--", "--generate-completion-script", "bash"],
    ["---completion"], ["---completion", "reload-launch-agent", "--", "--service-identifier", "0", "0", "helper"],
    ["\udcff"], ["--\udcff"], ["-\udcff\udcfe"], ["reload-launch-agent", "--service-identifier", "\udcc3"], ["help", "\udce9"],
    ["--generate-completion-script", "\udcff"], ["reload-launch-agent", "--service-identifer\udcff", "x"],
    ["reload-launch-agent", "-" + "h" * 300], ["help", "-" * 5000],
]
environments = [[UNSET, UNSET, UNSET, UNSET], ["40", UNSET, "/bin/zsh", UNSET], ["0", "24", "/usr/local/bin/fish/", "zsh"],
                ["26", UNSET, "/bin/tcsh", "bash"], ["9223372036854775807", "1", "/", UNSET],
                ["9223372036854775808", UNSET, "//", UNSET], ["-0", "-0", "zsh", UNSET], ["+5", UNSET, "\udcff", "\udcfe"],
                [" 80", "24 ", "/bin/\udcffsh", "fish"]]

def write(target, data):
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(here, "corpus", target, name), "wb") as f:
        f.write(data)

for i, line in enumerate(command_lines):
    env = environments[i % len(environments)]
    write("fuzz_command_line", "\0".join(env + line).encode("utf-8", "surrogateescape"))

texts = ["Reload the launch agent", "The service identifier of the service.", "a b c", "line\nbreak\n", "",
         "\u00e9te\u0301 caf\u00e9 na\u00efve words wrapped by cluster", "\udcff\udcfe invalid bytes", "averyveryverylongword and more",
         "tab\tand  double  spaces", "\r\n crlf", "averyveryverylongword\nnext line", "longwordhere\r\n"]
for i, text in enumerate(texts):
    # An indentation byte with its top bit set keeps the width as it is, the ends of the range included.
    for width, indent in [(80, 26), (40, 26), (26, 26), (0, 0), (14, 0), (5, 8), (2**63 - 1, 0x80 | 26),
                          (-2**63, 0x80 | 8), (2**63 - 1, 0x80)]:
        data = struct.pack("<q", width) + bytes([indent]) + text.encode("utf-8", "surrogateescape") if isinstance(text, str) else b""
        write("fuzz_wrap", data)

calls = [[UNSET, "leaf", "--", "--target", "1", "2", "tool", "leaf", "ab"], ["zsh", "l", "--", "-t", "0", "0", "tool"],
         ["fish", "leaf", "--", "positional@0", "tool", "leaf"], [UNSET, "leaf", "--", "later", "2", "1", "a", "b", "c"],
         ["bash", "nothing", "--", "x"], [UNSET, "leaf"], [UNSET, "leaf", "--"], [UNSET, "leaf", "--", "---x"]]
for call in calls:
    write("fuzz_callback", "\0".join(call).encode())

# Command trees: the plainest (every decision 0), and trees from fixed pseudo-random bytes of
# growing length, so that each decision of the decoder has been taken some way.
generator = random.Random(16)
write("fuzz_command_tree", b"")
write("fuzz_command_tree", bytes([1] * 64))
for length in list(range(16, 1024, 24)):
    write("fuzz_command_tree", bytes(generator.randrange(256) for _ in range(length)))

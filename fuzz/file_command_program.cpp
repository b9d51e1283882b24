// Decoding the bytes of the file-command target: each byte picks a command,
// and the bytes after it, where the command needs them, its name, its
// numbers and its texts. Names are literal, never built from registers or
// the buffer, so the names a program may write are known before it runs.
#include "fuzz/file_command_program.h"

namespace {

constexpr char Esc = 27;

class Decoder {
 public:
  Decoder(const uint8_t* data, std::size_t size) : Next(data), End(data + size) {}

  bool Done() const { return Next == End; }
  unsigned Byte() { return Next == End ? 0 : *Next++; }

  std::string Name() { return ProgramFileNames()[Byte() % ProgramFileNames().size()]; }
  // The command file, the last of the names, is never written.
  std::string WritableName() { return ProgramFileNames()[Byte() % (ProgramFileNames().size() - 1)]; }

  std::string Number() {
    static const char* const numbers[] = {"0", "1", "2", "3", "-1", "5", "-2", "1000", "40000"};
    return numbers[Byte() % (sizeof numbers / sizeof numbers[0])];
  }

  // A text argument: a few bytes of the input (no ESC, which would end it
  // early) or one of the words found in the seed files.
  std::string Text() {
    static const char* const words[] = {"foo", "line", "x", "\n", "\r\n", "\f", "two foo", "y\n"};
    const unsigned choice = Byte();
    if (choice < 128) return words[choice % (sizeof words / sizeof words[0])];
    std::string text;
    for (unsigned n = choice % 8; n > 0 && !Done(); --n) {
      const char c = static_cast<char>(Byte());
      if (c != Esc) text += c;
    }
    return text;
  }

  std::string Register() { return Byte() % 2 == 0 ? "A" : "B"; }
  std::string Colon() { return Byte() % 2 == 0 ? "" : ":"; }

 private:
  const uint8_t* Next;
  const uint8_t* End;
};

std::string BackupName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".bak";
}

class Writer {
 public:
  explicit Writer(FileCommandProgram& program) : Program(program) {}

  void Add(const std::string& text) { Current += text; }
  void Written(const std::string& name) {
    Program.WrittenNames.insert(name);
    Program.WrittenNames.insert(BackupName(name));
  }
  void EndString() {
    if (Current.empty()) return;
    Program.CommandStrings.push_back(Current + Esc + Esc);
    Current.clear();
  }

 private:
  FileCommandProgram& Program;
  std::string Current;
};

std::string Named(const std::string& command, const std::string& name) { return command + name + Esc; }

// The bytes are read in the order the command is written: the colon, then
// the text.
std::string ColonAndText(const char* command, Decoder& in) {
  const std::string colon = in.Colon();
  return colon + Named(command, in.Text());
}

// The commands that open, switch and close files.
void OpenOrClose(unsigned op, Decoder& in, Writer& out) {
  switch (op) {
    case 0: {
      const std::string name = in.WritableName();
      out.Written(name);
      out.Add(in.Colon() + Named("EB", name));
      break;
    }
    case 1: {
      const std::string name = in.WritableName();
      out.Written(name);
      out.Add(in.Colon() + Named("EW", name));
      break;
    }
    case 2: {
      const std::string colon = in.Colon();
      out.Add(colon + Named("ER", in.Name()));
      break;
    }
    case 3: out.Add(in.Byte() % 2 == 0 ? "ER\x1b" : "EW\x1b"); break;
    case 4: out.Add("EP"); break;
    case 5: out.Add("EA"); break;
    case 6: out.Add("EF"); break;
    case 7: out.Add("EK"); break;
    case 8: out.Add("EC"); break;
    case 9: out.Add(in.Byte() % 4 == 0 ? in.Number() + "EC" : "EX"); break;
    case 10: {
      const std::string q = in.Register();
      out.Add(Named("EQ" + q, in.Name()));
      break;
    }
    case 11: {
      const std::string q = in.Register();
      const std::string name = in.WritableName();
      out.Written(name);
      const std::string colon = in.Colon();
      out.Add(colon + Named("E%" + q, name));
      break;
    }
    case 12: out.Add("EIc.vin\x1b"); break;
    default: {
      const std::string colon = in.Colon();
      out.Add(colon + (in.Byte() % 2 == 0 ? "EN*.c\x1b" : "EN\x1b"));
      break;
    }
  }
}

// The commands that read and write pages and lines.
void PageCommand(unsigned op, Decoder& in, Writer& out) {
  switch (op) {
    case 0: out.Add("Y"); break;
    case 1: out.Add(in.Colon() + "EY"); break;
    case 2: out.Add(in.Colon() + "A"); break;
    case 3: {
      const std::string n = in.Number();
      out.Add(n + in.Colon() + "A");
      break;
    }
    case 4: out.Add(in.Colon() + "P"); break;
    case 5: out.Add(in.Number() + "P"); break;
    case 6: out.Add(in.Number() + "PW"); break;
    case 7: {
      const std::string m = in.Number();
      const std::string n = in.Number();
      out.Add(m + "," + n + (in.Byte() % 2 == 0 ? "P" : "PW"));
      break;
    }
    case 8: out.Add(ColonAndText("N", in)); break;
    case 9: out.Add(ColonAndText("_", in)); break;
    case 10: {
      const std::string search = ColonAndText("FN", in);
      out.Add(search + in.Text() + Esc);
      break;
    }
    case 11: out.Add(in.Byte() % 2 == 0 ? "<:P;>" : "<:Y;>"); break;
    case 12: out.Add(in.Number() + "\x05"); break;
    default: out.Add("\x0e="); break;
  }
}

// The commands on the buffer and the flags that change how pages are read.
void BufferCommand(unsigned op, Decoder& in, Writer& out) {
  switch (op) {
    case 0: out.Add(Named("I", in.Text())); break;
    case 1: out.Add(in.Byte() % 2 == 0 ? "J" : "ZJ"); break;
    case 2: out.Add(in.Number() + "L"); break;
    case 3: out.Add(in.Number() + "K"); break;
    case 4: out.Add("HK"); break;
    case 5: out.Add(in.Number() + "D"); break;
    case 6: out.Add(ColonAndText("S", in)); break;
    case 7: out.Add(in.Byte() % 2 == 0 ? "2ED" : "0ED"); break;
    case 8: out.Add(in.Byte() % 2 == 0 ? "128EZ" : "0EZ"); break;
    case 9: out.Add("HX" + in.Register()); break;
    case 10: out.Add("G" + in.Register()); break;
    default: out.Add("EG\x1b"); break;
  }
}

}  // namespace

const std::vector<std::string>& ProgramFileNames() {
  static const std::vector<std::string> names{"a", "b", "a.txt", "x.c", "n", "n.txt", "c.vin"};
  return names;
}

FileCommandProgram DecodeFileCommands(const uint8_t* data, std::size_t size) {
  FileCommandProgram program;
  Writer out(program);
  Decoder in(data, size);
  while (!in.Done()) {
    const unsigned op = in.Byte() % 41;
    if (op < 14) {
      OpenOrClose(op, in, out);
    } else if (op < 28) {
      PageCommand(op - 14, in, out);
    } else if (op < 40) {
      BufferCommand(op - 28, in, out);
    } else {
      out.EndString();
    }
  }
  out.EndString();
  return program;
}

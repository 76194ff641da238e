#!/usr/bin/env python3
"""Checks that the plug-ins' classes declare the members listed in .ci/members.txt.

A member is present when its class, or a base of its class (followed through the plug-ins' sources and the host's
headers), declares it in the class body: as an operation, a field (the name alone or behind the house prefix m_) or a
nested type. Constructors, destructors and assignment count only in the class itself. Comments, string literals,
calls and function bodies do not count. Members listed in .ci/members-left-out.txt are not asked for. Prints the
missing members by class and exits 1 when any is missing.

    .ci/members.py [--self-test] [source folders...]   (default: Applications and Host/Include)
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Comments, string and character literals (raw strings first).
LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|(?:\bu8|\b[uUL])?R"([^(\s]*)\(.*?\)\1"|(?:\bu8|\b[uUL])?"(?:\\.|[^"\\\n])*"'
                     r"|(?<![\w'])'(?:\\.|[^'\\\n])+'", re.S)
SCOPE = re.compile(r'\bnamespace\s+([\w:]*)\s*\{'
                   r'|\b(enum\s+)?(?:class|struct|union)\s+(\w+)\s*(?:final\s*)?(:[^;{}]*)?\{|[{}]')
OPERATOR = re.compile(r'\boperator\s*(\(\)|\[\]|[^\w\s(]+|\w+)')
KEYWORDS = {'public', 'protected', 'private', 'virtual', 'typename', 'template'}


def strip(text):
    """The code alone: comments and preprocessor lines dropped, literals emptied."""
    text = LEXEMES.sub(lambda m: ' ' if m.group(0).startswith('/') else '""', text)
    return re.sub(r'(?m)^\s*#.*$', '', text)


def flatten(body):
    """The class body at its own level: every nested block (function bodies, nested types' bodies) emptied."""
    out, depth = [], 0
    for ch in body:
        if ch == '}':
            depth -= 1
        if depth == 0:
            out.append(ch)
        if ch == '{':
            depth += 1
    return ''.join(out)


def without_templates(text):
    while True:
        shorter = re.sub(r'<[^<>;{}]*>', ' ', text)
        if shorter == text:
            return text
        text = shorter


def declared(body):
    """The names that a class body declares."""
    names = set()
    for statement in re.split(r'[;}]', flatten(body)):
        statement = re.sub(r'\b(?:public|protected|private)\s*:(?!:)', ' ', statement)
        statement = re.sub(r'\[\[.*?\]\]', ' ', statement).strip()
        if not statement or re.match(r'(?:friend|static_assert)\b', statement):
            continue
        kind = re.match(r'(?:enum|class|struct|union)\b(?:\s+(?:class|struct)\b)?\s*(\w*)', statement)
        if kind:  # a nested type; an unnamed enumeration declares no name of its own
            names.update(filter(None, [kind.group(1)]))
            continue
        alias = re.match(r'using\s+(\w+)\s*=', statement)
        if alias:
            names.add(alias.group(1))
            continue
        operator = OPERATOR.search(statement)
        if operator:
            names.add('operator' + operator.group(1))
            continue
        head = without_templates(statement.split('=')[0])
        call = re.search(r'(~?\w+)\s*\(', head)
        if call:  # an operation: the name before the parameter list
            names.add(call.group(1))
            continue
        for part in head.replace('{', ' ').split(','):  # fields, one or more to a declaration
            last = re.findall(r'\w+', re.sub(r'\[[^]]*\]', ' ', part))
            if last:
                names.add(last[-1])
    return names


def classes(folders):
    """Every class of the sources: full name -> [set of declared names, list of (base, namespaces to look in)]."""
    found = collections.defaultdict(lambda: [set(), []])
    files = [p for folder in folders for p in sorted(pathlib.Path(folder).rglob('*')) if p.suffix in ('.h', '.cpp')]
    for path in files:
        text = strip(path.read_text(encoding='utf-8', errors='replace'))
        stack = []  # (kind, name, start of body)
        for m in SCOPE.finditer(text):
            token = m.group(0)
            if token == '}':
                if stack:
                    kind, name, start = stack.pop()
                    if kind == 'class':
                        found[name][0] |= declared(text[start:m.start()])
            elif m.group(3) and not m.group(2):
                scopes = [n for k, n, _ in stack if k != 'block' and n]
                name = '::'.join(scopes + [m.group(3)])
                lookup = ['::'.join(scopes[:i]) for i in range(len(scopes), -1, -1)]
                for base in without_templates(m.group(4) or ':')[1:].split(','):
                    words = [w for w in re.findall(r'[\w:]+', base) if w not in KEYWORDS]
                    if words:
                        found[name][1].append((words[-1].lstrip(':'), lookup))
                stack.append(('class', name, m.end()))
            elif m.group(1) is not None:
                stack.append(('namespace', m.group(1), m.end()))
            else:
                stack.append(('block', '', m.end()))
    return found


def members_of(name, found, seen=None):
    """What the class and its bases declare."""
    seen = seen if seen is not None else set()
    if name in seen or name not in found:
        return set()
    seen.add(name)
    names = set(found[name][0])
    for base, lookup in found[name][1]:
        for scope in lookup:
            full = f'{scope}::{base}' if scope else base
            if full in found:
                names |= members_of(full, found, seen)
                break
    return names


def read_list(path):
    if not path.exists():
        return []
    lines = (line.split('#')[0].strip() for line in path.read_text(encoding='utf-8').splitlines())
    return [line.split()[0] for line in lines if line]


def missing(wanted, found):
    """The wanted members that are not declared, by class; a name declared in another spelling of case is shown."""
    absent = collections.defaultdict(list)
    for entry in wanted:
        cls, member = entry.rsplit('::', 1)
        if cls not in found:
            absent[cls + ' (class not found)'].append(member)
            continue
        # Constructors, destructors and assignment are never taken from a base.
        special = member in (cls.split('::')[-1], '~' + cls.split('::')[-1], 'operator=')
        names = found[cls][0] if special else members_of(cls, found)
        if not {member, 'm_' + member} & names:
            near = sorted(n for n in names if n.lower() in (member.lower(), 'm_' + member.lower()))
            absent[cls].append(member + (f' (declared: {", ".join(near)})' if near else ''))
    return absent


def self_test():
    import tempfile
    # Declared here: Own, text, NestedT, operator= and, in the base, Shared and m_Count. The rest only stand here.
    source = '''
        namespace MRV {
        // class GhostC { void InComment(); };
        class BaseC { public: virtual void Shared(); int m_Count = 0; /* void Hidden(); */ };
        }
        namespace MRV {
        class ChildC : public BaseC, public RMZ::HostC {
            void Own(int a = Default()) { int Local = a; Called(); }
            const char* text = "void Quoted();";
            struct NestedT { int Inner; int Second; };
            // void Commented();
            ChildC& operator=(const ChildC&) = delete;
        };
        class OtherC : public BaseC {};
        }
    '''
    with tempfile.TemporaryDirectory() as folder:
        pathlib.Path(folder, 'Sample.h').write_text(source)
        found = classes([folder])
    wanted = ['MRV::ChildC::' + n for n in ('Own', 'Shared', 'Count', 'NestedT', 'operator=', 'text', 'Commented',
                                              'Hidden', 'Called', 'Default', 'Quoted', 'Local', 'Second')]
    wanted += ['MRV::GhostC::X', 'MRV::OtherC::Shared', 'MRV::OtherC::operator=']
    got = missing(wanted, found)
    expected = {'MRV::ChildC': ['Commented', 'Hidden', 'Called', 'Default', 'Quoted', 'Local', 'Second'],
                'MRV::GhostC (class not found)': ['X'], 'MRV::OtherC': ['operator=']}
    if dict(got) != expected:
        print(f'members self-test failed: {dict(got)}', file=sys.stderr)
        return 1
    return 0


def main(args):
    if '--self-test' in args:
        return self_test()
    # The host's headers are read for the bases that the plug-ins' classes take from it.
    folders = args or [str(ROOT / 'Applications'), str(ROOT / 'Host' / 'Include')]
    left_out = set(read_list(ROOT / '.ci' / 'members-left-out.txt'))
    wanted = [entry for entry in read_list(ROOT / '.ci' / 'members.txt') if entry not in left_out]
    absent = missing(wanted, classes(folders))
    if not absent:
        return 0
    count = sum(len(v) for v in absent.values())
    print(f'members: {count} of {len(wanted)} named members are not declared:')
    for cls in sorted(absent):
        print(f'  {cls}: {", ".join(absent[cls])}')
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

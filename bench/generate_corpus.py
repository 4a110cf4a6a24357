#!/usr/bin/env python3
"""Writes a deterministic corpus of realistic SwiftUI and UIKit source files to bench/corpus.

Usage: bench/generate_corpus.py [--megabytes N] [--out DIR]   (default 6 MB into bench/corpus)
"""
import argparse
import os
import random

NOUNS = ["profile", "settings", "order", "cart", "message", "photo", "account", "payment",
         "search", "detail", "feed", "friend", "event", "ticket", "note", "task", "album"]
ICONS = ["star.fill", "heart", "trash", "gear", "plus", "person.circle", "bell", "xmark"]
COLORS = ["red", "blue", "green", "orange", "secondary", "primary", "accentColor"]


def cap(word):
    return word[0].upper() + word[1:]


def swiftui_view(rng, name):
    noun = rng.choice(NOUNS)
    lines = [
        "import SwiftUI",
        "",
        f"/// Shows the {noun} list and lets the user act on a {noun}.",
        f"struct {name}: View {{",
        f"    @State private var {noun}s: [String] = []",
        "    @State private var isLoading = false",
        "    @Environment(\\.accessibilityReduceMotion) private var reduceMotion",
        f"    let title: String = \"{cap(noun)}s\"",
        "",
        "    var body: some View {",
        "        NavigationStack {",
        "            VStack(alignment: .leading, spacing: 12) {",
    ]
    for i in range(rng.randint(4, 9)):
        kind = rng.randint(0, 5)
        icon = rng.choice(ICONS)
        color = rng.choice(COLORS)
        if kind == 0:
            lines += [
                f"                Button(action: {{ delete{cap(noun)}(at: {i}) }}) {{",
                f"                    Image(systemName: \"{icon}\")",
                "                        .resizable()",
                f"                        .frame(width: {rng.randint(16, 48)}, height: {rng.randint(16, 48)})",
                "                }",
                f"                .accessibilityLabel(\"Delete {noun}\")",
            ]
        elif kind == 1:
            lines += [
                f"                Text(\"{cap(noun)} \\({noun}s.count)\")",
                f"                    .font(.system(size: {rng.randint(10, 30)}, weight: .bold))",
                f"                    .foregroundColor(.{color})",
                "                    .padding(.horizontal, 8)",
            ]
        elif kind == 2:
            lines += [
                f"                HStack {{",
                f"                    Image(\"{noun}-{i}\")",
                f"                    Text(title).font(.headline)",
                "                    Spacer()",
                f"                    Toggle(\"Show {noun}\", isOn: $isLoading)",
                "                }",
                "#if os(iOS)",
                "                .padding()",
                "#endif",
            ]
        elif kind == 3:
            lines += [
                f"                ForEach({noun}s, id: \\.self) {{ item in",
                f"                    Label(item, systemImage: \"{icon}\")",
                "                        .onTapGesture {",
                "                            withAnimation(reduceMotion ? nil : .spring()) {",
                f"                                select{cap(noun)}(item)",
                "                            }",
                "                        }",
                "                }",
            ]
        elif kind == 4:
            lines += [
                f"                if isLoading && {noun}s.isEmpty {{",
                "                    ProgressView()",
                "                } else {",
                f"                    List({noun}s, id: \\.self) {{ Text($0) }} // rows",
                "                }",
            ]
        else:
            lines += [
                f"                Button(\"Save {noun}\") {{ save() }}",
                f"                    .accessibilityHint(\"Saves the {noun}\")",
                f"                    .frame(minWidth: 44, minHeight: {rng.randint(30, 60)})",
            ]
    lines += [
        "            }",
        f"            .navigationTitle(\"{cap(noun)}\")",
        "        }",
        "    }",
        "",
        f"    private func delete{cap(noun)}(at index: Int) {{",
        f"        guard index < {noun}s.count else {{ return }}",
        f"        {noun}s.remove(at: index)",
        "    }",
        "",
        f"    private func select{cap(noun)}(_ item: String) {{",
        f"        let value = item.isEmpty ? \"none\" : item",
        "        print(\"selected \\(value)\")",
        "    }",
        "",
        "    private func save() {",
        "        /* Persist the current state. */",
        "        isLoading = true",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


def uikit_controller(rng, name):
    noun = rng.choice(NOUNS)
    lines = [
        "import UIKit",
        "",
        f"final class {name}: UIViewController, UITableViewDelegate {{",
        "    @IBOutlet weak var closeButton: UIButton!",
        "    @IBOutlet weak var iconView: UIImageView!",
        "    private let titleLabel = UILabel()",
        f"    private var {noun}Count: Int = {rng.randint(0, 99)}",
        "",
        "    override var supportedInterfaceOrientations: UIInterfaceOrientationMask {",
        "        return .portrait",
        "    }",
        "",
        "    override func viewDidLoad() {",
        "        super.viewDidLoad()",
    ]
    for i in range(rng.randint(5, 12)):
        kind = rng.randint(0, 4)
        if kind == 0:
            lines += [
                f"        let button{i} = UIButton(type: .system)",
                f"        button{i}.setImage(UIImage(systemName: \"{rng.choice(ICONS)}\"), for: .normal)",
                f"        button{i}.frame = CGRect(x: 0, y: 0, width: {rng.randint(20, 60)}, height: {rng.randint(20, 60)})",
                f"        button{i}.addTarget(self, action: #selector(didTap(_:)), for: .touchUpInside)",
                f"        view.addSubview(button{i})",
            ]
        elif kind == 1:
            lines += [
                f"        titleLabel.font = UIFont.systemFont(ofSize: {rng.randint(10, 24)})",
                "        titleLabel.adjustsFontForContentSizeCategory = true",
                f"        titleLabel.text = \"{cap(noun)} \\({noun}Count)\"",
            ]
        elif kind == 2:
            lines += [
                f"        iconView.image = UIImage(named: \"{noun}\")",
                "        iconView.isAccessibilityElement = false",
                f"        iconView.accessibilityLabel = \"{cap(noun)} icon\"",
            ]
        elif kind == 3:
            lines += [
                "        if !UIAccessibility.isReduceMotionEnabled {",
                f"            UIView.animate(withDuration: 0.{rng.randint(1, 9)}) {{",
                "                self.view.alpha = 1.0",
                "            }",
                "        }",
            ]
        else:
            lines += [
                f"        closeButton.accessibilityHint = \"Closes the {noun} screen\"",
                "        closeButton.isHidden = false // shown again",
            ]
    lines += [
        f"        self.title = \"{cap(noun)}\"",
        "    }",
        "",
        "    @objc private func didTap(_ sender: UIButton) {",
        "        dismiss(animated: true, completion: nil)",
        "    }",
        "",
        "    func tableView(_ tableView: UITableView, didSelectRowAt indexPath: IndexPath) {",
        f"        {noun}Count += indexPath.row * 2 + 1",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--megabytes", type=float, default=6.0)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "corpus"))
    args = parser.parse_args()
    rng = random.Random(20240611)
    os.makedirs(args.out, exist_ok=True)
    target = int(args.megabytes * 1024 * 1024)
    written = 0
    index = 0
    while written < target:
        # A file holds several types, like real feature files do.
        parts = []
        for k in range(rng.randint(3, 8)):
            name = f"Feature{index}Part{k}"
            parts.append(swiftui_view(rng, name + "View") if rng.random() < 0.6
                         else uikit_controller(rng, name + "ViewController"))
        text = "\n".join(parts)
        path = os.path.join(args.out, f"File{index:04d}.swift")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
        written += len(text.encode("utf-8"))
        index += 1
    print(f"wrote {index} files, {written} bytes to {args.out}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a deterministic, realistic corpus of SwiftUI and UIKit source files.

Files range from a few lines to just under the 500,000 characters above which the analyser
skips a file as generated; the code has modifier
chains, nested closures, view controllers, string interpolation, #if blocks and comments,
and a sprinkling of the accessibility problems the rules look for.
"""
import argparse
import os
import random

NAMES = ["profile", "settings", "checkout", "inbox", "search", "player", "gallery", "login",
         "order", "cart", "feed", "detail", "map", "wallet", "chat", "calendar"]
ICONS = ["star.fill", "heart", "trash", "gear", "plus", "xmark", "play.fill", "bell"]


def swiftui_view(r, index):
    name = r.choice(NAMES).capitalize() + "View" + str(index)
    icon = r.choice(ICONS)
    size = r.choice([12, 14, 17, 20, 24])
    frame = r.choice([20, 30, 44, 48])
    lines = [
        f"/// Shows the {name.lower()} screen.",
        f"struct {name}: View {{",
        "    @State private var isOn = false",
        f"    @State private var count = {r.randint(0, 99)}",
        "    let title: String",
        "",
        "    var body: some View {",
        "        NavigationStack {",
        "            VStack(alignment: .leading, spacing: 12) {",
        f"                Text(\"Hello \\(title), you have \\(count) items\")",
        f"                    .font(.system(size: {size}))",
        "                    .foregroundColor(.secondary)",
        "                    .padding(.horizontal, 16)",
        "                Button(action: { count += 1 }) {",
        f"                    Image(systemName: \"{icon}\")",
        "                        .resizable()",
        f"                        .frame(width: {frame}, height: {frame})",
        "                }",
        "                Button(\"Save\") { save() }",
        "                    .accessibilityLabel(\"Store the document\")",
        "                Toggle(\"Enabled\", isOn: $isOn)",
        "                #if os(iOS)",
        "                    .toggleStyle(.switch)",
        "                #endif",
        f"                Image(\"banner{index}\")",
        "                ForEach(0..<count, id: \\.self) { item in",
        "                    HStack {",
        "                        Text(\"Row \\(item)\").bold()",
        "                        Spacer()",
        "                        Image(systemName: \"chevron.right\").accessibilityHidden(true)",
        "                    }",
        "                    .onTapGesture { withAnimation(.easeInOut) { count -= 1 } }",
        "                }",
        "            }",
        "            .animation(.spring(), value: count)",
        f"            .navigationTitle(\"{name}\")",
        "        }",
        "    }",
        "",
        "    private func save() {",
        "        // Persist asynchronously; failures are shown by the caller.",
        "        let total = count * 2 + (isOn ? 1 : 0)",
        "        print(\"saved \\(total)\")",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


def uikit_controller(r, index):
    name = r.choice(NAMES).capitalize() + "ViewController" + str(index)
    lines = [
        "import UIKit",
        "",
        f"final class {name}: UIViewController {{",
        "    @IBOutlet weak var closeButton: UIButton!",
        "    private let titleLabel = UILabel()",
        "    private let iconView = UIImageView(image: UIImage(named: \"icon\"))",
        "    private let actionButton = UIButton(type: .system)",
        "",
        "    override func viewDidLoad() {",
        "        super.viewDidLoad()",
        f"        titleLabel.font = UIFont.systemFont(ofSize: {r.choice([13, 15, 17])})",
        "        titleLabel.text = \"Welcome back\"",
        "        closeButton.setTitle(\"\", for: .normal)",
        f"        actionButton.frame = CGRect(x: 0, y: 0, width: {r.choice([30, 44, 60])}, height: 30)",
        "        self.iconView.isAccessibilityElement = true",
        "        view.addSubview(titleLabel)",
        "        UIView.animate(withDuration: 0.3) {",
        "            self.titleLabel.alpha = 1",
        "        }",
        "        #if DEBUG",
        "        print(\"loaded \\(String(describing: self))\")",
        "        #endif",
        "    }",
        "",
        "    override var supportedInterfaceOrientations: UIInterfaceOrientationMask {",
        "        return .portrait",
        "    }",
        "",
        "    /* Layout is computed by hand for speed. */",
        "    override func viewDidLayoutSubviews() {",
        "        super.viewDidLayoutSubviews()",
        "        let inset: CGFloat = traitCollection.horizontalSizeClass == .compact ? 8 : 16",
        "        titleLabel.frame = view.bounds.insetBy(dx: inset, dy: inset)",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


def file_text(r, index, target_bytes):
    # The header comment must not look like a generator's marker, or the file is skipped.
    parts = ["import SwiftUI\n\n" if index % 2 == 0 else "// Benchmark corpus file.\n\n"]
    size = len(parts[0])
    block = 0
    while size < target_bytes:
        make = swiftui_view if (index + block) % 3 else uikit_controller
        text = make(r, index * 1000 + block)
        if block and size + len(text) > target_bytes:
            break
        parts.append(text)
        size += len(text)
        block += 1
    return "".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "corpus"))
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--megabytes", type=float, default=17.0)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()

    r = random.Random(args.seed)
    total_target = int(args.megabytes * 1024 * 1024)
    # The biggest files stay just under 500,000 characters: above that the analyser treats a
    # file as generated and skips it unparsed, while the parse-only floor and ast-grep would
    # still parse it, and the comparison would no longer be like for like.
    large = [495_000, 480_000, 450_000]
    remaining = total_target - sum(large)
    small_count = args.files - len(large)
    weights = [r.paretovariate(1.6) for _ in range(small_count)]
    scale = remaining / sum(weights)
    sizes = large + [max(150, int(w * scale)) for w in weights]

    os.makedirs(args.out, exist_ok=True)
    written = 0
    for index, target in enumerate(sizes):
        folder = os.path.join(args.out, f"Module{index % 20:02d}")
        os.makedirs(folder, exist_ok=True)
        text = file_text(r, index, min(target, 1_000_000))
        with open(os.path.join(folder, f"File{index:04d}.swift"), "w") as out:
            out.write(text)
        written += len(text)
    print(f"corpus: {len(sizes)} files, {written / 1024 / 1024:.1f} MB in {args.out}")


if __name__ == "__main__":
    main()

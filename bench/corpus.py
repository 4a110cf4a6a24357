#!/usr/bin/env python3
"""Writes a deterministic, realistic corpus of SwiftUI and UIKit source files.

Files range from a few lines to just under the 500,000 characters above which the analyser
skips a file as generated; the code has modifier chains, nested closures, view controllers,
models and services, string interpolation, #if blocks and comments. Most screens are
accessible; some have the problems the rules look for (profile "realistic"). Profile "dense"
has only screens with problems, a stress test for the cost of many findings.
"""
import argparse
import os
import random
import shutil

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


def accessible_swiftui_view(r, index):
    """A screen whose accessibility work is done: most screens of a maintained app."""
    name = r.choice(NAMES).capitalize() + "Screen" + str(index)
    icon = r.choice(ICONS)
    lines = [
        f"/// Lists the {name.lower()} entries and lets the user mark favourites.",
        f"struct {name}: View {{",
        f"    @StateObject private var model = {name}Model()",
        "    @State private var query = \"\"",
        "",
        "    var body: some View {",
        "        NavigationStack {",
        "            List(model.entries.filter { query.isEmpty || $0.title.contains(query) }) { entry in",
        "                HStack(spacing: 8) {",
        "                    VStack(alignment: .leading) {",
        "                        Text(entry.title).font(.headline)",
        "                        Text(\"Updated \\(entry.updated, style: .relative) ago\")",
        "                            .font(.caption)",
        "                            .foregroundStyle(.secondary)",
        "                    }",
        "                    Spacer()",
        "                    Button {",
        "                        model.toggleFavourite(entry)",
        "                    } label: {",
        f"                        Image(systemName: entry.isFavourite ? \"{icon}\" : \"star\")",
        "                    }",
        "                    .accessibilityLabel(entry.isFavourite ? \"Remove from favourites\" : \"Add to favourites\")",
        "                    .frame(minWidth: 44, minHeight: 44)",
        "                }",
        "            }",
        "            .searchable(text: $query)",
        "            .refreshable { await model.reload() }",
        f"            .navigationTitle(\"{name}\")",
        "        }",
        "        .task { await model.reload() }",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


def accessible_uikit_controller(r, index):
    name = r.choice(NAMES).capitalize() + "DetailController" + str(index)
    lines = [
        f"final class {name}: UITableViewController {{",
        "    private var items: [String] = []",
        "",
        "    override func viewDidLoad() {",
        "        super.viewDidLoad()",
        f"        navigationItem.title = \"{name}\"",
        "        tableView.register(UITableViewCell.self, forCellReuseIdentifier: \"cell\")",
        "        tableView.rowHeight = UITableView.automaticDimension",
        "    }",
        "",
        "    override func tableView(_ tableView: UITableView, numberOfRowsInSection section: Int) -> Int {",
        "        items.count",
        "    }",
        "",
        "    override func tableView(_ tableView: UITableView, cellForRowAt indexPath: IndexPath) -> UITableViewCell {",
        "        let cell = tableView.dequeueReusableCell(withIdentifier: \"cell\", for: indexPath)",
        "        var content = cell.defaultContentConfiguration()",
        "        content.text = items[indexPath.row]",
        "        content.textProperties.font = UIFont.preferredFont(forTextStyle: .body)",
        "        cell.contentConfiguration = content",
        "        return cell",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


def model_code(r, index):
    """Models, view models and services: the code around the screens, with no UI in it."""
    name = r.choice(NAMES).capitalize() + str(index)
    lines = [
        f"struct {name}Entry: Identifiable, Codable, Hashable {{",
        "    let id: UUID",
        "    var title: String",
        "    var updated: Date",
        "    var isFavourite: Bool",
        "}",
        "",
        f"enum {name}Error: Error, CustomStringConvertible {{",
        "    case offline",
        "    case server(status: Int)",
        "",
        "    var description: String {",
        "        switch self {",
        "        case .offline: return \"No connection\"",
        "        case let .server(status): return \"Server answered \\(status)\"",
        "        }",
        "    }",
        "}",
        "",
        "@MainActor",
        f"final class {name}Model: ObservableObject {{",
        f"    @Published private(set) var entries: [{name}Entry] = []",
        "    private let session: URLSession",
        "",
        "    init(session: URLSession = .shared) {",
        "        self.session = session",
        "    }",
        "",
        "    func reload() async {",
        "        do {",
        f"            let url = URL(string: \"https://example.com/api/{name.lower()}?limit={r.randint(10, 99)}\")!",
        "            let (data, response) = try await session.data(from: url)",
        "            guard let http = response as? HTTPURLResponse, http.statusCode == 200 else {",
        f"                throw {name}Error.server(status: (response as? HTTPURLResponse)?.statusCode ?? 0)",
        "            }",
        f"            entries = try JSONDecoder().decode([{name}Entry].self, from: data)",
        "                .sorted { $0.updated > $1.updated }",
        "        } catch {",
        "            #if DEBUG",
        "            print(\"reload failed: \\(error)\")",
        "            #endif",
        "        }",
        "    }",
        "",
        f"    func toggleFavourite(_ entry: {name}Entry) {{",
        "        guard let index = entries.firstIndex(of: entry) else { return }",
        "        entries[index].isFavourite.toggle()",
        "    }",
        "}",
        "",
    ]
    return "\n".join(lines)


# What a file's blocks are drawn from, with weights: most code of an app is models, services
# and screens that are already accessible; a minority still has the problems the rules find.
BLOCK_MAKERS = [model_code, accessible_swiftui_view, accessible_uikit_controller, swiftui_view,
                uikit_controller]
BLOCK_WEIGHTS = {
    # About one finding every 24 lines, eleven in a file of 250 lines.
    "realistic": [40, 24, 12, 10, 6],
    # Screens with problems only: one finding every 6 lines. A stress test for the cost of
    # findings (reports, the cache), not a picture of a real project.
    "dense": [0, 0, 0, 2, 1],
}
# Bumped whenever the generator's output changes, so stale corpora are regenerated.
CORPUS_VERSION = 2


def file_text(r, index, target_bytes, weights):
    # The header comment must not look like a generator's marker, or the file is skipped.
    parts = ["import SwiftUI\n\n" if index % 2 == 0 else "// Benchmark corpus file.\n\n"]
    size = len(parts[0])
    block = 0
    while size < target_bytes:
        make = r.choices(BLOCK_MAKERS, weights=weights)[0]
        text = make(r, index * 1000 + block)
        if block and size + len(text) > target_bytes:
            break
        parts.append(text)
        size += len(text)
        block += 1
    return "".join(parts)


STAMP_NAME = "corpus-stamp.txt"


def stamp(args):
    """What the corpus was generated from; a different stamp means generate it afresh."""
    return (f"version {CORPUS_VERSION} profile {args.profile} files {args.files} "
            f"megabytes {args.megabytes} seed {args.seed}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "corpus"))
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--megabytes", type=float, default=17.0)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--profile", choices=sorted(BLOCK_WEIGHTS), default="realistic")
    args = parser.parse_args()

    stamp_path = os.path.join(args.out, STAMP_NAME)
    if os.path.exists(stamp_path) and open(stamp_path).read().strip() == stamp(args):
        print(f"corpus: reusing {args.out}")
        return
    # Another generator's or another profile's files must not linger among the new ones.
    for name in os.listdir(args.out) if os.path.isdir(args.out) else []:
        if name.startswith("Module") or name == STAMP_NAME:
            path = os.path.join(args.out, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)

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
        text = file_text(r, index, min(target, 1_000_000), BLOCK_WEIGHTS[args.profile])
        with open(os.path.join(folder, f"File{index:04d}.swift"), "w") as out:
            out.write(text)
        written += len(text)
    with open(os.path.join(args.out, STAMP_NAME), "w") as out:
        out.write(stamp(args) + "\n")
    print(f"corpus: {len(sizes)} files, {written / 1024 / 1024:.1f} MB in {args.out}")


if __name__ == "__main__":
    main()

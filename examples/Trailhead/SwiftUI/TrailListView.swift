import SwiftUI

struct TrailListView: View {
    @State private var trails: [Trail] = Trail.samples
    @State private var showsFilters = false

    var body: some View {
        NavigationStack {
            List(trails) { trail in
                TrailRow(trail: trail)
            }
            .toolbar {
                Button(action: { showsFilters.toggle() }) {
                    Image(systemName: "line.3.horizontal.decrease.circle")
                }
            }
            .sheet(isPresented: $showsFilters) {
                FilterSheet()
            }
        }
    }
}

struct TrailRow: View {
    let trail: Trail
    @State private var isSaved = false

    var body: some View {
        HStack(spacing: 12) {
            Image(trail.thumbnailName)
                .resizable()
                .frame(width: 56, height: 56)
            VStack(alignment: .leading, spacing: 4) {
                Text(trail.name)
                    .font(.system(size: 17, weight: .semibold))
                Text("\(trail.lengthKilometres, specifier: "%.1f") km")
                    .font(.subheadline)
                    .foregroundStyle(.secondary)
            }
            Spacer()
            Button {
                withAnimation(.spring()) { isSaved.toggle() }
            } label: {
                Image(systemName: isSaved ? "bookmark.fill" : "bookmark")
                    .frame(width: 28, height: 28)
            }
            .accessibilityLabel("Bookmark button")
        }
        .scaleEffect(isSaved ? 1.02 : 1)
        .animation(.easeOut(duration: 0.2), value: isSaved)
    }
}

struct FilterSheet: View {
    @Environment(\.dismiss) private var dismiss
    @State private var maxDistance = 10.0

    var body: some View {
        Form {
            Slider(value: $maxDistance, in: 1...50) {
                Text("Maximum distance")
            }
            Button("Reset Filters") { maxDistance = 10 }
            Button("Apply") { dismiss() }
                .accessibilityLabel("Show matching trails")
            // Correct: the title is part of the label, and the hint explains the action.
            Button("Clear History") { clearHistory() }
                .accessibilityLabel("Clear History of viewed trails")
                .accessibilityHint("Removes recently viewed trails")
            Image(decorative: "topo-lines")
        }
    }

    private func clearHistory() {}
}

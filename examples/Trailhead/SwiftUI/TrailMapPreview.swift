import SwiftUI

// Correct on its own; only the preview below pins the orientation.
struct TrailMapPreview: View {
    let trail: Trail

    var body: some View {
        VStack(alignment: .leading) {
            Text(trail.name)
                .font(.headline)
            Image(trail.mapSnapshotName)
                .resizable()
                .scaledToFit()
                .accessibilityLabel("Map of \(trail.name)")
        }
        .navigationTitle(trail.name)
    }
}

#Preview {
    TrailMapPreview(trail: .samples[0])
        .previewInterfaceOrientation(.portrait)
}
